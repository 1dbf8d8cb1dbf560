#include "monitor/command_dispatch.h"

#include "platform/os/ascii_text.h"

#include <cstring>
#include <string>
#include <string_view>

CommandDispatch::CommandDispatch(Settings& settings, PipeRequestQueue& requests, Parts parts, CommandDisplay& display)
    : settings_(settings), requests_(requests), parts_(parts), display_(display)
{
}

void CommandDispatch::Command(ResourceId id)
{
    using namespace command_id;
    if (const auto translated = TranslatePopupCommand(id)) {
        Command(*translated);
        return;
    }
    switch (id) {
    case kQuit:
        display_.CloseFrame();
        return;
    case kDial:
        parts_.list.Dial();
        return;
    case kHangUp:
        parts_.list.HangUp();
        return;
    case kDialButton:
        Command(kDial);
        return;
    case kHangUpButton:
        Command(kHangUp);
        return;
    case kPipeName:
        ChangePipeName();
        return;
    case kHelpIndex:
        display_.ShowHelpIndex();
        return;
    case kExtendedHelp:
        display_.ShowExtendedHelp();
        return;
    case kHelpOnHelp:
        display_.DisplayHelp(help_panel::kHelpOnHelp);
        return;
    case kKeysHelp:
        display_.DisplayHelp(help_panel::kKeysHelp);
        return;
    case kProductInfo:
        (void)display_.RunProductInfoDialog();  // it changes nothing either way
        return;
    case kCallLog:
        display_.ShowCallLog();
        return;
    case kTrafficHistory:
        display_.ShowTrafficHistory();
        return;
    case kAlwaysOnTop:
        ToggleAlwaysOnTop();
        return;
    case kColumnTitles:
        parts_.layout.ToggleColumnTitles();
        return;
    default:
        if (const auto bit = ColumnBitOfCommand(id))
            parts_.layout.ToggleColumn(*bit);
        return;
    }
}

void CommandDispatch::ToggleAlwaysOnTop()
{
    settings_.alwaysOnTop = settings_.alwaysOnTop == 0 ? 1 : 0;
    display_.KeepOnTop(settings_.alwaysOnTop != 0);
    parts_.lamps.TellBlinkWork();
}

// OK with a name that differs other than in letter case gives up the open pipe; the next request
// opens the pipe by the new name, and the poll then sees the pipe reopened and rebuilds the list.
void CommandDispatch::ChangePipeName()
{
    const auto pipeName = [this] {
        const auto& name = settings_.pipeName;
        return std::string_view(name, ::strnlen(name, sizeof name));
    };
    const std::string previous(pipeName());
    if (display_.RunPipeNameDialog() != DialogResult::ok)
        return;
    // Names map to sockets by the letters A to Z alone, so only those may differ in case.
    if (EqualsIgnoringCase(previous, pipeName()))
        return;
    requests_.ClosePipe();
}

MenuContext CommandDispatch::CurrentMenuContext() const
{
    MenuContext context;
    if (const auto row = parts_.list.Selected())
        context.selected = &parts_.list.Rows()[*row];
    context.titlesShown = parts_.layout.TitlesShown();
    context.columns = settings_.columns;
    context.alwaysOnTop = settings_.alwaysOnTop != 0;
    return context;
}
