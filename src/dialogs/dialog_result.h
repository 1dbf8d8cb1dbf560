#pragma once
// How a modal dialog was dismissed. The numbers are the dismiss codes the dialog procedures pass,
// so that a code read back from a dialog means the same as before.
enum class DialogResult { ok = 1, cancelled = 2 };
