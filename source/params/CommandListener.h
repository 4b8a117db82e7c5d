#pragma once

class TdCommand;

/** Receives commands from a CommandManager on the message thread. */
class CommandListener
{
public:
    virtual ~CommandListener() = default;

    /** True when the command is handled, so it is offered to no one else. Ownership stays with the queue. */
    virtual bool commandListenerCallback (TdCommand* command) = 0;
};
