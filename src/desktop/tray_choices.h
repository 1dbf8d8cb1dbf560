#pragma once
// How the monitor window starts and what closing it does once a tray icon may stand in for it.
enum class StartWindow { shown, minimised, hiddenInTray };

// ICONIFY starts the window hidden in the tray when there is one, else minimised as before.
StartWindow StartWindowFor(bool iconify, bool trayAvailable);

// Closing with the window's own close button only hides it when the tray icon is shown and the
// user chose so; Beenden, Ctrl+X and signals always end the program.
bool CloseHidesWindow(bool byWindowButton, bool trayShown, bool hideOnClose);
