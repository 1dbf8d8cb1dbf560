#include "app/program_info.h"

#include "platform/os/ui_text.h"

#include <cstring>

#ifndef TARVIK_VERSION
#error "TARVIK_VERSION comes from the build (CMakeLists.txt)"
#endif

InfoRequest FindInfoRequest(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return InfoRequest::help;
        if (std::strcmp(argv[i], "--version") == 0)
            return InfoRequest::version;
    }
    return InfoRequest::none;
}

std::string VersionText() { return std::string("tarvikrm ") + TARVIK_VERSION + "\n"; }

std::string UsageText()
{
    return UiText("ProgramInfo", R"(Aufruf: tarvikrm [/PIPE:NAME] [/ICONIFY] [--screenshot DATEI [--screenshot-after SEKUNDEN]]
       tarvikrm --help | --version

Tarvik Remote Monitor: zeigt die Verbindungen und B-Kanäle des ISDN-Einwahlservers und
steuert ihn über seine Befehls-Pipe.

Schalter (mit '/', '-' oder ohne Vorzeichen; vor dem Wert ':' oder '='; nur der erste
Buchstabe zählt, Groß- und Kleinschreibung gleich; unbekannte Schalter werden übergangen):
  /PIPE:NAME     Befehls-Pipe des Servers, etwa \PIPE\TARVIK.CMD oder ein Socket-Pfad, der mit
                 '/' beginnt. Gilt statt der gespeicherten Pipe und wird beim Beenden gespeichert.
                 Der Wert endet am ersten Leerraum; der letzte /PIPE gilt.
  /ICONIFY       Das Fenster startet minimiert.
  --screenshot DATEI
                 Speichert nach einigen Sekunden ein Bild des Fensters in DATEI (PNG) und
                 beendet das Programm wie beim Schließen des Fensters.
  --screenshot-after SEKUNDEN
                 Wartezeit vor dem Bild (Vorgabe: 3).
  --help         Zeigt diese Hilfe.
  --version      Zeigt die Version.

Es läuft nur ein Monitor je Benutzer: ein weiterer Start holt das Fenster des laufenden nach
vorn und endet mit 0, ohne seine Schalter und die Konfiguration anzusehen.

Dateien:
  <Programmverzeichnis>/tarvikrm.INI
      Konfiguration, nach dem Namen der Programmdatei benannt: beim Start gelesen und zur
      Probe geschrieben, beim Beenden geschrieben.
      Ist das Programmverzeichnis schreibgeschützt (etwa /usr/bin), fragt das Programm nach
      einem anderen Verzeichnis und merkt es sich in der gemeinsamen Konfiguration. Statt eines
      Verzeichnisses des Systems schlägt es ~/.config/tarvikrm/ vor; OK legt es an.
  ${XDG_CONFIG_HOME:-~/.config}/tarvikrm/user-profile.ini
      Gemeinsame Konfiguration: Anwendung "TARVIKRM", Schlüssel "INIPath" hält das Verzeichnis
      der Konfiguration, solange sie nicht beim Programm liegt; beim Start gelesen und
      geschrieben oder entfernt.
  ${XDG_RUNTIME_DIR}/queues/TARVIKRM.RUN (ohne XDG_RUNTIME_DIR /tmp/queues-<uid>/TARVIKRM.RUN)
      Laufmarke des laufenden Monitors (Socket), solange er läuft.
  TARVIKRM.HLP
      Hilfe-Bibliothek, gesucht in $HELP, im aktuellen Verzeichnis, im Programmverzeichnis
      und im Datenverzeichnis der Installation.
  TARVIKRM.ERR
      Texte zu den CAPI-Status, gesucht im aktuellen Verzeichnis, im Programmverzeichnis
      und im Datenverzeichnis der Installation (share/tarvikrm neben bin/).
  Befehls-Pipe \PIPE\NAME
      Socket <Pipe-Verzeichnis>/NAME; Pipe-Verzeichnis ist $TARVIK_PIPE_DIR, sonst
      $XDG_RUNTIME_DIR/pipe, sonst /tmp/pipe-<uid>.

Fenstersystem: X11. In einer Wayland-Sitzung mit XWayland (DISPLAY und WAYLAND_DISPLAY gesetzt)
wird X11 genommen, solange QT_QPA_PLATFORM nicht gesetzt ist.

Exit-Status: 0 nach dem Beenden, wenn schon ein Monitor läuft oder der Pfad-Dialog abgebrochen
wurde; 1, wenn das Fenstersystem nicht startet oder das Fenster nicht angelegt werden kann.
)");
}
