#include "pipe/command_pipe.h"

#include "platform/os/named_pipe.h"

PipeHandle CommandPipe::Open()
{
    if (handle_ != 0)
        return handle_;
    HPIPE opened = 0;
    if (DosOpen(Name(), &opened) != os2::NO_ERROR)
        return 0;
    handle_ = opened;
    ++openCount_;
    return handle_;
}

void CommandPipe::Close()
{
    if (handle_ == 0)
        return;
    // A handle that no longer names an open pipe leaves nothing to release: the slot is cleared
    // either way.
    (void)DosClose(handle_);
    handle_ = 0;
}

void CommandPipe::CloseIfStill(PipeHandle handle)
{
    if (handle != 0 && handle == handle_)
        Close();
}
