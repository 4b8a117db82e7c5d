/*
 * Turns the two preset commands into asynchronous file dialogs and carries out what they return.
 * handle() picks the mode and callback, launch() keeps the dialog in the chooser member and later
 * calls saveChosen or loadChosen with the result. Saving pulls the state through getState and
 * writes it with PresetFile, first asking through ask when the ".tdrp" extension would replace a
 * file the dialog never warned about. Loading reads through PresetFile and hands the bytes to
 * setState. Failures are reported through tell.
 */
#include "PresetCommands.h"

#include "PresetFile.h"

namespace
{
const juce::String saveTitle { "Save preset..." };
const juce::String loadTitle { "Load preset..." };

void askWithAlert (const juce::String& title, const juce::String& question, std::function<void (bool)> answer)
{
    // The callback gets a non-zero result only for the "Replace" button; Cancel or dismissing the
    // box answers false.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, question, "Replace", "Cancel",
                                        nullptr, juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                      { answer (result != 0); }));
}

void tellWithAlert (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}
} // namespace

// An empty Ask or Tell falls back to the alert-window versions above, so the members are never
// empty.
PresetCommands::PresetCommands (GetState get, SetState set, Ask a, Tell t)
    : getState (std::move (get)),
      setState (std::move (set)),
      ask (a ? std::move (a) : Ask (askWithAlert)),
      tell (t ? std::move (t) : Tell (tellWithAlert))
{
}

bool PresetCommands::handle (const TdCommand& command)
{
    if (command.getName() == saveCommand)
        launch (saveTitle, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting,
                &PresetCommands::saveChosen);
    else if (command.getName() == loadCommand)
        launch (loadTitle, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                &PresetCommands::loadChosen);
    else
        return false;

    return true;
}

void PresetCommands::launch (const juce::String& title, int flags, void (PresetCommands::*onChosen) (const juce::File&))
{
    // Each launch makes a new dialog that starts on the desktop and shows only "*.tdrp"; assigning
    // releases the previous chooser.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                   "*.tdrp");
    chooser->launchAsync (flags, [this, onChosen] (const juce::FileChooser& fc) { (this->*onChosen) (fc.getResult()); });
}

void PresetCommands::saveChosen (const juce::File& chosen)
{
    // A cancelled dialog returns an empty File, which is ignored.
    if (chosen == juce::File())
        return;

    const auto target = PresetFile::targetFor (chosen);

    // For example, choosing "a.txt" targets "a.tdrp"; if that exists, the dialog's overwrite
    // warning was about "a.txt", so the user is asked here. Choosing "a.tdrp" was already warned
    // about, so it is written at once.
    if (! PresetFile::replacesUnseenFile (chosen))
    {
        write (target);
        return;
    }

    // The question may outlive this object (the instance can be removed meanwhile).
    ask (saveTitle, target.getFileName() + " already exists. Do you want to replace it?",
         [self = juce::WeakReference<PresetCommands> (this), target] (bool replace)
         {
             if (replace && self != nullptr)
                 self->write (target);
         });
}

void PresetCommands::write (const juce::File& target)
{
    juce::MemoryBlock state;
    // The state is taken when writing, so after a question it is the state at the moment of the
    // answer.
    getState (state);

    if (! PresetFile::save (target, state))
        tell (saveTitle, "The preset could not be saved to " + target.getFullPathName() + ".");
}

void PresetCommands::loadChosen (const juce::File& file)
{
    if (file == juce::File())
        return;

    const auto data = PresetFile::load (file);

    // One message covers both a file PresetFile refuses and bytes setState rejects.
    if (! data || ! setState (data->getData(), (int) data->getSize()))
        tell (loadTitle, "The preset could not be loaded from " + file.getFullPathName() + ".");
}
