#pragma once
// Menu and button texts as the resources write them, and as Qt wants them.
#include <string>
#include <string_view>

// "~" marks the mnemonic and becomes Qt's "&"; a literal "&" is doubled so that Qt shows it;
// "~~" stands for a literal "~". The tab before a shortcut text is kept: Qt menus show what
// follows it right-aligned.
std::string MnemonicTextToQt(std::string_view text);

// A text from outside (a connection's name) to go into such a text: its "~" doubled, so that it
// shows as written and the mnemonic stays the table's.
std::string LiteralMenuText(std::string_view text);
