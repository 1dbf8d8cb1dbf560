#pragma once
// How a modal dialog was dismissed. The numbers are the dismiss codes the dialog procedures pass,
// so that a code read back from a dialog means the same as before.
enum class DialogResult { ok = 1, cancelled = 2 };

// What a modal loop's dismiss code means: 1 is OK; 2, or whatever else a loop gives back (0 for
// a dialog that went away while it ran), is a cancel.
constexpr DialogResult DialogResultOf(int dismissCode)
{
    return dismissCode == static_cast<int>(DialogResult::ok) ? DialogResult::ok : DialogResult::cancelled;
}
