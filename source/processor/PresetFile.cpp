#include "PresetFile.h"

#include <cerrno>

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

bool PresetFile::save (const juce::File& target, const juce::MemoryBlock& data)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    const juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        if (! out.openedOk() || ! out.write (data.getData(), data.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temp.getFile().getSize() != (juce::int64) data.getSize())
        return false;

    return temp.overwriteTargetFileWithTemporary();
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
