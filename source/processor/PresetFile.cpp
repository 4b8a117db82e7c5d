#include "PresetFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct ScopedDescriptor
{
    ~ScopedDescriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    const int fd;
};

bool isRegularWithin (const struct stat& info, juce::int64 maxSize)
{
    return S_ISREG (info.st_mode) && info.st_size >= 0 && info.st_size <= maxSize;
}

/** A new, empty file beside the target, open for writing, whose name's length does not depend on the
    target's: ".tdrp-save-" and eight random hex digits. Any name the folder takes for the target then saves.
    The file is created exclusively, so two saves at once (two instances) never share one; a name taken is
    tried again with new digits. fd is -1 when no file could be made. */
struct TemporarySibling
{
    juce::File file;
    int fd = -1;
};

TemporarySibling createTemporarySibling (const juce::File& target, mode_t mode)
{
    const auto folder = target.getParentDirectory();
    juce::Random random;

    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto name = ".tdrp-save-" + juce::String::toHexString ((juce::uint32) random.nextInt()).paddedLeft ('0', 8);
        const auto file = folder.getChildFile (name);
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);

        if (fd >= 0)
            return { file, fd };

        if (errno != EEXIST && errno != EINTR)
            break;
    }

    return {};
}

bool writeAll (int fd, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    size_t done = 0;

    while (done < data.getSize())
    {
        const auto n = ::write (fd, bytes + done, data.getSize() - done);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            return false;

        done += (size_t) n;
    }

    return true;
}

/** The folder a path's last name lies in, with every link on the way resolved as the system resolves it. */
std::optional<juce::String> realFolderOf (const juce::String& path)
{
    const auto slash = path.lastIndexOfChar ('/');
    const auto folder = slash <= 0 ? juce::String ("/") : path.substring (0, slash);
    char buffer[PATH_MAX];

    if (::realpath (folder.toRawUTF8(), buffer) == nullptr)
        return std::nullopt;

    return juce::String (juce::CharPointer_UTF8 (buffer));
}

/** The last name of path in its real folder; empty when the folder is not there. */
std::optional<juce::File> inItsRealFolder (const juce::String& path)
{
    const auto folder = realFolderOf (path);

    if (! folder.has_value())
        return std::nullopt;

    const auto name = path.fromLastOccurrenceOf ("/", false, false);
    return juce::File (folder->trimCharactersAtEnd ("/") + "/" + name);
}

/** The file a save to path writes: path itself, or the file its link (or chain of links) finally names, so the link
    stays a link and the preset it points at gets the bytes. Empty for a chain that never ends or a folder that is
    not there. */
std::optional<juce::File> followLinks (const juce::File& path)
{
    // Kept as the system reads it: juce::File would resolve ".." along the path as written, through a folder's link.
    auto file = path.getFullPathName();

    for (int hop = 0; hop < 40; ++hop)
    {
        struct stat info {};

        if (::lstat (file.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return inItsRealFolder (file);

        char buffer[PATH_MAX];
        const auto length = ::readlink (file.toRawUTF8(), buffer, sizeof (buffer) - 1);

        if (length <= 0)
            return std::nullopt;

        const juce::String linked (juce::CharPointer_UTF8 (buffer), (size_t) length);

        if (linked.startsWithChar ('/'))
        {
            file = linked;
            continue;
        }

        // A relative link names its file from the folder the link really lies in, where the system resolves "..",
        // not from the folder as the path reached it (a link to a folder elsewhere).
        const auto folder = realFolderOf (file);

        if (! folder.has_value())
            return std::nullopt;

        file = folder->trimCharactersAtEnd ("/") + "/" + linked;
    }

    return std::nullopt;
}

bool sizeIs (int fd, size_t size)
{
    struct stat info {};
    return ::fstat (fd, &info) == 0 && info.st_size == (off_t) size;
}
} // namespace

juce::File PresetFile::targetFor (const juce::File& chosen)
{
    return chosen.withFileExtension (extension);
}

bool PresetFile::replacesUnseenFile (const juce::File& chosen)
{
    const auto target = targetFor (chosen);
    return target != chosen && target.exists();
}

bool PresetFile::save (const juce::File& chosen, const juce::MemoryBlock& data)
{
    // The temporary file is made beside the file the link names: rename() over the link itself would replace the
    // link with a regular file and leave the linked preset as it was.
    const auto resolved = followLinks (chosen);

    if (! resolved.has_value())
        return false;

    const auto& target = *resolved;

    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    // A preset replaced keeps its permissions (a private one stays private). The temporary file is made owner-only
    // and given them once written, so the bytes are never readable by more users than the old file allowed.
    struct stat old {};
    const auto replaces = ::stat (target.getFullPathName().toRawUTF8(), &old) == 0;
    auto temp = createTemporarySibling (target, replaces ? 0600 : 0644);

    if (temp.fd < 0)
        return false;

    const auto tempPath = temp.file.getFullPathName();
    const auto written = writeAll (temp.fd, data) && sizeIs (temp.fd, data.getSize())
                         && (! replaces || ::fchmod (temp.fd, old.st_mode & 07777) == 0);
    const auto closed = ::close (temp.fd) == 0;

    // rename() replaces the target in one step: readers see the old preset or the new one, never neither.
    if (written && closed && ::rename (tempPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;

    ::unlink (tempPath.toRawUTF8());
    return false;
}

std::optional<juce::MemoryBlock> PresetFile::load (const juce::File& chosen)
{
    const auto path = chosen.getFullPathName();

    if (path.isEmpty())
        return std::nullopt;

    // The type is checked before anything is opened: a FIFO would block the open until a writer
    // came, a device (a link to /dev/zero) would never end. The target of a link counts.
    struct stat info {};

    if (::stat (path.toRawUTF8(), &info) != 0 || ! isRegularWithin (info, maxSize))
        return std::nullopt;

    // Non-blocking, in case the name was replaced by a FIFO since; what opened must still be a
    // regular file.
    const ScopedDescriptor file { ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    struct stat opened {};

    if (file.fd < 0 || ::fstat (file.fd, &opened) != 0 || ! isRegularWithin (opened, maxSize))
        return std::nullopt;

    // The file must hold exactly the size it reports: one byte more is read to see that it ends.
    const auto size = (size_t) opened.st_size;
    juce::MemoryBlock data (size + 1);
    size_t done = 0;

    while (done < size + 1)
    {
        const auto n = ::read (file.fd, static_cast<char*> (data.getData()) + done, size + 1 - done);

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            return std::nullopt;

        if (n == 0)
            break;

        done += (size_t) n;
    }

    if (done != size)
        return std::nullopt;

    data.setSize (size);
    return data;
}
