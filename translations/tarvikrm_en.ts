<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CallLogFile</name>
    <message>
        <source>Beginn</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Protokoll</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>B-Kanal</source>
        <translation>B channel</translation>
    </message>
    <message>
        <source>Dauer (s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>kB empfangen</source>
        <translation>kB received</translation>
    </message>
    <message>
        <source>kB gesendet</source>
        <translation>kB sent</translation>
    </message>
    <message>
        <source>Kosten</source>
        <translation>Costs</translation>
    </message>
    <message>
        <source>CAPI-Status</source>
        <translation>CAPI status</translation>
    </message>
    <message>
        <source>CAPI-Text</source>
        <translation>CAPI text</translation>
    </message>
    <message>
        <source>Vermerk</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>DialogTemplate</name>
    <message>
        <source> Tarvik</source>
        <translation> Tarvik</translation>
    </message>
    <message>
        <source> Kanal 1</source>
        <translation> Chan. 1</translation>
    </message>
    <message>
        <source> Kanal 2</source>
        <translation> Chan. 2</translation>
    </message>
    <message>
        <source>Automatisch Anwahl</source>
        <translation>Autodial</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Copyright © 1997 die Autoren des Tarvik Remote Monitor</source>
        <translation>Copyright © 1997 the authors of Tarvik Remote Monitor</translation>
    </message>
    <message>
        <source>für OS/2 Presentation Manager</source>
        <translation>for OS/2 Presentation Manager</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Benachrichtigungen auf dem Bildschirm:</source>
        <translation>Desktop notifications:</translation>
    </message>
    <message>
        <source>Verbindung ~steht</source>
        <translation>Connection ~up</translation>
    </message>
    <message>
        <source>Verbindung ~beendet</source>
        <translation>Connection ~ended</translation>
    </message>
    <message>
        <source>Verbindung ~abgebrochen oder Anwahl gescheitert</source>
        <translation>Connection ~dropped or dialling failed</translation>
    </message>
    <message>
        <source>Server ~nicht erreichbar</source>
        <translation>Server ~not reachable</translation>
    </message>
    <message>
        <source>Server ~wieder erreichbar</source>
        <translation>Server reachable ~again</translation>
    </message>
    <message>
        <source>S~chließen legt das Fenster in den Infobereich</source>
        <translation>~Closing puts the window into the tray</translation>
    </message>
    <message>
        <source>Kostengrenze je Tag (0: keine):</source>
        <translation>Daily cost limit (0: none):</translation>
    </message>
    <message>
        <source>IDie INI-Datei zum Speichern der Programmkonfiguration existiert nicht oder läßt sich nicht anlegen. Bitte geben Sie einen nicht schreibgeschützten Pfad ein, unter dem die INI-Datei angelegt werden kann.</source>
        <translation>The INI file that keeps the program's configuration does not exist or cannot be created. Please enter a path that is not write-protected, where the INI file can be created.</translation>
    </message>
    <message>
        <source>Pfad:</source>
        <translation>Path:</translation>
    </message>
    <message>
        <source>Beim Anmel~den starten</source>
        <translation>Start at lo~gin</translation>
    </message>
</context>
<context>
    <name>DisplayChoice</name>
    <message>
        <source>kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt</source>
        <translation>no display: neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Thema %1</source>
        <translation>Topic %1</translation>
    </message>
    <message>
        <source>Hilfeindex</source>
        <translation>Help index</translation>
    </message>
    <message>
        <source>Zeichen und Ziffern</source>
        <translation>Symbols and digits</translation>
    </message>
    <message>
        <source>Keine Hilfe</source>
        <translation>No help</translation>
    </message>
    <message>
        <source>Zu diesem Thema (Nummer %1) enthält die Hilfebibliothek keinen Text.</source>
        <translation>The help library has no text on this topic (number %1).</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>&amp;Zurück</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Vorwärts</source>
        <translation>&amp;Forward</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>läuft ohne Schutz vor einem zweiten Monitor: %1</source>
        <translation>runs without the guard against a second monitor: %1</translation>
    </message>
</context>
<context>
    <name>MenuTable</name>
    <message>
        <source>~Beenden	Strg+X</source>
        <translation>~Quit	Ctrl+X</translation>
    </message>
    <message>
        <source>&lt;&gt; an~wählen	Strg+D</source>
        <translation>~Dial &lt;&gt;	Ctrl+D</translation>
    </message>
    <message>
        <source>&lt;&gt; auf~legen	Strg+H</source>
        <translation>Hang ~up &lt;&gt;	Ctrl+H</translation>
    </message>
    <message>
        <source>~TARVIK Pipe...</source>
        <translation>~TARVIK pipe...</translation>
    </message>
    <message>
        <source>~Titelzeile</source>
        <translation>~Header row</translation>
    </message>
    <message>
        <source>~Status</source>
        <translation>~Status</translation>
    </message>
    <message>
        <source>Ruf~nummer</source>
        <translation>~Number</translation>
    </message>
    <message>
        <source>Pr~otokoll</source>
        <translation>Pr~otocol</translation>
    </message>
    <message>
        <source>~Kanal</source>
        <translation>~Channel</translation>
    </message>
    <message>
        <source>~RxKB</source>
        <translation>~RxKB</translation>
    </message>
    <message>
        <source>~TxKB</source>
        <translation>~TxKB</translation>
    </message>
    <message>
        <source>R~xP</source>
        <translation>R~xP</translation>
    </message>
    <message>
        <source>Tx~P</source>
        <translation>Tx~P</translation>
    </message>
    <message>
        <source>~Dauer</source>
        <translation>~Duration</translation>
    </message>
    <message>
        <source>~B/s</source>
        <translation>~B/s</translation>
    </message>
    <message>
        <source>~Kosten</source>
        <translation>~Costs</translation>
    </message>
    <message>
        <source>~CAPI-Status</source>
        <translation>C~API status</translation>
    </message>
    <message>
        <source>~Anzeige</source>
        <translation>~Columns</translation>
    </message>
    <message>
        <source>Immer im ~Vordergrund</source>
        <translation>Always on ~top</translation>
    </message>
    <message>
        <source>Verbindungs~protokoll</source>
        <translation>Call ~log</translation>
    </message>
    <message>
        <source>Ve~rlauf</source>
        <translation>T~raffic history</translation>
    </message>
    <message>
        <source>~Einstellungen...</source>
        <translation>~Settings...</translation>
    </message>
    <message>
        <source>Hilfe~index</source>
        <translation>Help ~index</translation>
    </message>
    <message>
        <source>~Erweiterte Hilfe</source>
        <translation>~Extended help</translation>
    </message>
    <message>
        <source>Hilfe über ~Hilfefunktion</source>
        <translation>~Using help</translation>
    </message>
    <message>
        <source>Hilfe für ~Tasten</source>
        <translation>~Keys help</translation>
    </message>
    <message>
        <source>~Produktinformation</source>
        <translation>~Product information</translation>
    </message>
    <message>
        <source>~Datei</source>
        <translation>~File</translation>
    </message>
    <message>
        <source>~Verbindung</source>
        <translation>~Connection</translation>
    </message>
    <message>
        <source>~Fenster</source>
        <translation>~Window</translation>
    </message>
    <message>
        <source>~Hilfe</source>
        <translation>~Help</translation>
    </message>
</context>
<context>
    <name>OpenConfigDirectory</name>
    <message>
        <source>andere Benutzer dürfen in %1 schreiben und können dort die Konfiguration ändern, auch wohin das Verbindungsprotokoll geht ([Log] File)</source>
        <translation>other users may write to %1 and can change the configuration there, also where the call log goes ([Log] File)</translation>
    </message>
</context>
<context>
    <name>PipeHealth</name>
    <message>
        <source>nicht verbunden</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>vor %1</source>
        <translation>%1 ago</translation>
    </message>
    <message>
        <source>noch keine</source>
        <translation>none yet</translation>
    </message>
    <message>
        <source>Pipe: %1
Socket: %2
Verbunden seit: %3
Letzte Antwortzeit: %4
Langsamste Antwort der letzten Minute: %5
Fehlgeschlagene Anfragen seit Start: %6
Neue Verbindungen seit Start: %7
Letzte gute Antwort: %8</source>
        <translation>Pipe: %1
Socket: %2
Connected since: %3
Last round trip: %4
Slowest reply of the last minute: %5
Failed requests since the start: %6
Reconnections since the start: %7
Last good reply: %8</translation>
    </message>
</context>
<context>
    <name>ProgramInfo</name>
    <message>
        <source>Aufruf: tarvikrm [/PIPE:NAME] [/ICONIFY] [--screenshot DATEI [--screenshot-after SEKUNDEN]]
       tarvikrm --help | --version

Tarvik Remote Monitor: zeigt die Verbindungen und B-Kanäle des ISDN-Einwahlservers und
steuert ihn über seine Befehls-Pipe.

Schalter (mit &apos;/&apos;, &apos;-&apos; oder ohne Vorzeichen; vor dem Wert &apos;:&apos; oder &apos;=&apos;; nur der erste
Buchstabe zählt, Groß- und Kleinschreibung gleich; unbekannte Schalter werden übergangen):
  /PIPE:NAME     Befehls-Pipe des Servers, etwa \PIPE\TARVIK.CMD oder ein Socket-Pfad, der mit
                 &apos;/&apos; beginnt. Gilt statt der gespeicherten Pipe und wird beim Beenden gespeichert.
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
  &lt;Programmverzeichnis&gt;/tarvikrm.INI
      Konfiguration, nach dem Namen der Programmdatei benannt: beim Start gelesen und zur
      Probe geschrieben, beim Beenden geschrieben.
      Ist das Programmverzeichnis schreibgeschützt (etwa /usr/bin), fragt das Programm nach
      einem anderen Verzeichnis und merkt es sich in der gemeinsamen Konfiguration. Statt eines
      Verzeichnisses des Systems schlägt es ~/.config/tarvikrm/ vor; OK legt es an.
  ${XDG_CONFIG_HOME:-~/.config}/tarvikrm/user-profile.ini
      Gemeinsame Konfiguration: Anwendung &quot;TARVIKRM&quot;, Schlüssel &quot;INIPath&quot; hält das Verzeichnis
      der Konfiguration, solange sie nicht beim Programm liegt; beim Start gelesen und
      geschrieben oder entfernt.
  ${XDG_RUNTIME_DIR}/queues/TARVIKRM.RUN (ohne XDG_RUNTIME_DIR /tmp/queues-&lt;uid&gt;/TARVIKRM.RUN)
      Laufmarke des laufenden Monitors (Socket), solange er läuft.
  TARVIKRM.HLP
      Hilfe-Bibliothek, gesucht in $HELP, im aktuellen Verzeichnis, im Programmverzeichnis
      und im Datenverzeichnis der Installation.
  TARVIKRM.ERR
      Texte zu den CAPI-Status, gesucht im aktuellen Verzeichnis, im Programmverzeichnis
      und im Datenverzeichnis der Installation (share/tarvikrm neben bin/).
  Befehls-Pipe \PIPE\NAME
      Socket &lt;Pipe-Verzeichnis&gt;/NAME; Pipe-Verzeichnis ist $TARVIK_PIPE_DIR, sonst
      $XDG_RUNTIME_DIR/pipe, sonst /tmp/pipe-&lt;uid&gt;.

Fenstersystem: X11. In einer Wayland-Sitzung mit XWayland (DISPLAY und WAYLAND_DISPLAY gesetzt)
wird X11 genommen, solange QT_QPA_PLATFORM nicht gesetzt ist.

Exit-Status: 0 nach dem Beenden, wenn schon ein Monitor läuft oder der Pfad-Dialog abgebrochen
wurde; 1, wenn das Fenstersystem nicht startet oder das Fenster nicht angelegt werden kann.
</source>
        <translation>Usage: tarvikrm [/PIPE:NAME] [/ICONIFY] [--screenshot FILE [--screenshot-after SECONDS]]
       tarvikrm --help | --version

Tarvik Remote Monitor: shows the connections and B channels of the ISDN dial-up server and
steers it through its command pipe.

Switches (with '/', '-' or nothing before them; ':' or '=' before the value; only the first
letter counts, without regard to case; unknown switches are passed over):
  /PIPE:NAME     The server's command pipe, such as \PIPE\TARVIK.CMD, or a socket path that
                 begins with '/'. Used instead of the stored pipe and stored when the monitor ends.
                 The value ends at the first white space; the last /PIPE counts.
  /ICONIFY       The window starts minimised.
  --screenshot FILE
                 Saves a picture of the window in FILE (PNG) after a few seconds and ends the
                 program as closing the window does.
  --screenshot-after SECONDS
                 The wait before the picture (default: 3).
  --help         Shows this help.
  --version      Shows the version.

One monitor runs per user: another start brings the running monitor's window to the front
and ends with 0, without looking at its switches or the configuration.

Files:
  &lt;program directory&gt;/tarvikrm.INI
      The configuration, named after the program file: read and written as a test at the
      start, written at the end.
      When the program directory is write-protected (such as /usr/bin), the program asks for
      another directory and remembers it in the shared configuration. Instead of a directory
      of the system's it offers ~/.config/tarvikrm/; OK creates it.
  ${XDG_CONFIG_HOME:-~/.config}/tarvikrm/user-profile.ini
      Shared configuration: application "TARVIKRM", key "INIPath" holds the directory of the
      configuration while it is not beside the program; read at the start and written or
      removed.
  ${XDG_RUNTIME_DIR}/queues/TARVIKRM.RUN (without XDG_RUNTIME_DIR /tmp/queues-&lt;uid&gt;/TARVIKRM.RUN)
      The running monitor's run marker (a socket), while it runs.
  TARVIKRM-en.HLP, TARVIKRM.HLP
      The help library, English or else German, looked for in $HELP, in the current
      directory, in the program directory and in the installed data directory.
  TARVIKRM-en.ERR, TARVIKRM.ERR
      The texts of the CAPI status codes, English or else German, looked for in the current
      directory, in the program directory and in the installed data directory (share/tarvikrm
      beside bin/).
  Command pipe \PIPE\NAME
      The socket &lt;pipe directory&gt;/NAME; the pipe directory is $TARVIK_PIPE_DIR, else
      $XDG_RUNTIME_DIR/pipe, else /tmp/pipe-&lt;uid&gt;.

Window system: X11. In a Wayland session with XWayland (DISPLAY and WAYLAND_DISPLAY set)
X11 is taken, as long as QT_QPA_PLATFORM is not set.

Exit status: 0 after the end, when a monitor runs already or the path dialog was given up;
1 when the window system does not start or the window cannot be created.
</translation>
    </message>
</context>
<context>
    <name>RunMarker</name>
    <message>
        <source>das Verzeichnis %1 lässt sich nicht anlegen: %2</source>
        <translation>the directory %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht lesen: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 ist kein Verzeichnis</source>
        <translation>%1 is not a directory</translation>
    </message>
    <message>
        <source>%1 gehört einem anderen Benutzer (uid %2)</source>
        <translation>%1 belongs to another user (uid %2)</translation>
    </message>
    <message>
        <source>andere dürfen in %1 schreiben</source>
        <translation>others may write to %1</translation>
    </message>
    <message>
        <source>der Pfad %1 ist zu lang für einen Socket</source>
        <translation>the path %1 is too long for a socket</translation>
    </message>
    <message>
        <source>die Sperre %1 lässt sich nicht setzen: %2</source>
        <translation>the lock %1 cannot be taken: %2</translation>
    </message>
    <message>
        <source>kein Socket: %1</source>
        <translation>no socket: %1</translation>
    </message>
    <message>
        <source>die Laufmarke %1 gehört einem anderen Benutzer</source>
        <translation>the run marker %1 belongs to another user</translation>
    </message>
    <message>
        <source>%1 ist kein Socket und steht im Weg</source>
        <translation>%1 is not a socket and stands in the way</translation>
    </message>
    <message>
        <source>die Laufmarke %1 ist nicht erreichbar: %2</source>
        <translation>the run marker %1 cannot be reached: %2</translation>
    </message>
    <message>
        <source>die Laufmarke %1 lässt sich nicht anlegen: %2</source>
        <translation>the run marker %1 cannot be created: %2</translation>
    </message>
</context>
<context>
    <name>SaveResult</name>
    <message>
        <source>die Konfiguration</source>
        <translation>the configuration</translation>
    </message>
    <message>
        <source>kann %1 nicht speichern: %2: %3</source>
        <translation>cannot save %1: %2: %3</translation>
    </message>
    <message>
        <source>die Einstellungen</source>
        <translation>the settings</translation>
    </message>
    <message>
        <source>die Kosten des Tages</source>
        <translation>the day's costs</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Tarvik Remote Monitor</source>
        <translation>Tarvik Remote Monitor</translation>
    </message>
    <message>
        <source>Produktinformation</source>
        <translation>Product information</translation>
    </message>
    <message>
        <source>Pfad für INI-Datei wählen</source>
        <translation>Choose a path for the INI file</translation>
    </message>
    <message>
        <source>Tarvik Pipename</source>
        <translation>Tarvik pipe name</translation>
    </message>
    <message>
        <source>Verbindungsprotokoll</source>
        <translation>Call log</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>Traffic history</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rufnummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Protokoll</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>RxKB</source>
        <translation>RxKB</translation>
    </message>
    <message>
        <source>TxKB</source>
        <translation>TxKB</translation>
    </message>
    <message>
        <source>RxP</source>
        <translation>RxP</translation>
    </message>
    <message>
        <source>TxP</source>
        <translation>TxP</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>B/s</source>
        <translation>B/s</translation>
    </message>
    <message>
        <source>Kosten</source>
        <translation>Costs</translation>
    </message>
    <message>
        <source>CAPI-Status</source>
        <translation>CAPI status</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>&lt;%s&gt; an~wählen	Strg+D</source>
        <translation>~Dial &lt;%s&gt;	Ctrl+D</translation>
    </message>
    <message>
        <source>&lt;%s&gt; auf~legen	Strg+H</source>
        <translation>Hang ~up &lt;%s&gt;	Ctrl+H</translation>
    </message>
    <message>
        <source>Alle Benutzer</source>
        <translation>All users</translation>
    </message>
    <message>
        <source>~Benutzer:</source>
        <translation>~User:</translation>
    </message>
    <message>
        <source>~ab</source>
        <translation>~from</translation>
    </message>
    <message>
        <source>Verbindungen</source>
        <translation>Connections</translation>
    </message>
    <message>
        <source>Summen je ~Tag</source>
        <translation>Totals per ~day</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>kB empfangen</source>
        <translation>kB received</translation>
    </message>
    <message>
        <source>kB gesendet</source>
        <translation>kB sent</translation>
    </message>
    <message>
        <source>Auswahl ~exportieren...</source>
        <translation>~Export selection...</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Nicht geschriebene Einträge: %llu</source>
        <translation>Entries not written: %llu</translation>
    </message>
    <message>
        <source>Auswahl exportieren</source>
        <translation>Export selection</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Export nach %s gescheitert</source>
        <translation>Export to %s failed</translation>
    </message>
    <message>
        <source>B-Kanal %d</source>
        <translation>B channel %d</translation>
    </message>
    <message>
        <source>Verlauf B-Kanal %d</source>
        <translation>Traffic history of B channel %d</translation>
    </message>
    <message>
        <source>empfangen</source>
        <translation>received</translation>
    </message>
    <message>
        <source>gesendet</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>Bytes je Sekunde</source>
        <translation>bytes per second</translation>
    </message>
    <message>
        <source>%u B/s</source>
        <translation>%u B/s</translation>
    </message>
    <message>
        <source>jetzt</source>
        <translation>now</translation>
    </message>
    <message>
        <source>-%d min</source>
        <translation>-%d min</translation>
    </message>
    <message>
        <source>Verbindungsliste</source>
        <translation>Connection list</translation>
    </message>
    <message>
        <source>Anwählen</source>
        <translation>Dial</translation>
    </message>
    <message>
        <source>Auflegen</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>Lampe %s</source>
        <translation>Lamp %s</translation>
    </message>
    <message>
        <source>Last %s</source>
        <translation>Load %s</translation>
    </message>
    <message>
        <source>Fenster anzeigen</source>
        <translation>Show window</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Kostengrenze je Tag</source>
        <translation>Daily cost limit</translation>
    </message>
    <message>
        <source>Programmsymbol</source>
        <translation>Program icon</translation>
    </message>
    <message>
        <source>Version %s</source>
        <translation>Version %s</translation>
    </message>
    <message>
        <source>Version ?</source>
        <translation>Version ?</translation>
    </message>
    <message>
        <source>Verbindung steht</source>
        <translation>Connection up</translation>
    </message>
    <message>
        <source>Verbindung beendet</source>
        <translation>Connection ended</translation>
    </message>
    <message>
        <source>Verbindung abgebrochen</source>
        <translation>Connection dropped</translation>
    </message>
    <message>
        <source>Anwahl ohne Verbindung</source>
        <translation>Dialling without a connection</translation>
    </message>
    <message>
        <source>%s auf Kanal %d</source>
        <translation>%s on channel %d</translation>
    </message>
    <message>
        <source>%s: Dauer %s, Kosten %u</source>
        <translation>%s: duration %s, costs %u</translation>
    </message>
    <message>
        <source>CAPI %04X</source>
        <translation>CAPI %04X</translation>
    </message>
    <message>
        <source>Server nicht erreichbar</source>
        <translation>Server not reachable</translation>
    </message>
    <message>
        <source>Der Einwahlserver antwortet nicht mehr.</source>
        <translation>The dial-up server no longer answers.</translation>
    </message>
    <message>
        <source>Server wieder erreichbar</source>
        <translation>Server reachable again</translation>
    </message>
    <message>
        <source>Der Einwahlserver antwortet wieder.</source>
        <translation>The dial-up server answers again.</translation>
    </message>
    <message>
        <source>Kostengrenze bald erreicht</source>
        <translation>Cost limit nearly reached</translation>
    </message>
    <message>
        <source>Kostengrenze erreicht</source>
        <translation>Cost limit reached</translation>
    </message>
    <message>
        <source>Automatische Anwahl ausgeschaltet für:</source>
        <translation>Autodial switched off for:</translation>
    </message>
    <message>
        <source>Bestehende Verbindungen bleiben bestehen.</source>
        <translation>Existing connections stay up.</translation>
    </message>
    <message>
        <source>Keine Verbindung</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>%s: Kanal %d, %s, %u B/s, %s</source>
        <translation>%s: channel %d, %s, %u B/s, %s</translation>
    </message>
    <message>
        <source>%u Einheit</source>
        <translation>%u unit</translation>
    </message>
    <message>
        <source>%u Einheiten</source>
        <translation>%u units</translation>
    </message>
    <message>
        <source>%s heute, Vorhersage %u</source>
        <translation>%s today, forecast %u</translation>
    </message>
    <message>
        <source> von %u</source>
        <translation> of %u</translation>
    </message>
    <message>
        <source>Der Eintrag für den Start beim Anmelden lässt sich nicht schreiben:
%s: %s</source>
        <translation>The entry that starts the monitor at login cannot be written:
%s: %s</translation>
    </message>
    <message>
        <source>Der Eintrag für den Start beim Anmelden lässt sich nicht entfernen:
%s: %s</source>
        <translation>The entry that starts the monitor at login cannot be removed:
%s: %s</translation>
    </message>
    <message>
        <source>b~is</source>
        <translation>~to</translation>
    </message>
    <message>
        <source>Summen je Ben~utzer</source>
        <translation>Totals per ~user</translation>
    </message>
    <message>
        <source>nicht verbunden</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>wählt</source>
        <translation>dialling</translation>
    </message>
    <message>
        <source>verbunden</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>verbunden auf Kanal %s</source>
        <translation>connected on channel %s</translation>
    </message>
    <message>
        <source>frei</source>
        <translation>free</translation>
    </message>
    <message>
        <source>wählt %s</source>
        <translation>dialling %s</translation>
    </message>
    <message>
        <source>verbunden mit %s</source>
        <translation>connected to %s</translation>
    </message>
    <message>
        <source>Server erreichbar</source>
        <translation>Server reachable</translation>
    </message>
    <message>
        <source>Server nicht erreichbar seit %s</source>
        <translation>Server not reachable since %s</translation>
    </message>
    <message>
        <source>~Aufsteigend nach „%s“ sortieren</source>
        <translation>Sort by “%s” ~ascending</translation>
    </message>
    <message>
        <source>Ab~steigend nach „%s“ sortieren</source>
        <translation>Sort by “%s” ~descending</translation>
    </message>
</context>
<context>
    <name>WindowSystem</name>
    <message>
        <source>das Fenstersystem startet nicht: %1</source>
        <translation>the window system does not start: %1</translation>
    </message>
</context>
</TS>
