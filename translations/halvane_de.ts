<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ProcessList</name>
    <message>
        <source>This process has ended.</source>
        <translation>Dieser Prozess ist beendet.</translation>
    </message>
    <message>
        <source>%1
User: %2</source>
        <translation>%1
Benutzer: %2</translation>
    </message>
</context>
<context>
    <name>TAppointment</name>
    <message numerus="yes">
        <source>The computer will power off in %n minute(s)</source>
        <translation>
            <numerusform>Der Computer schaltet sich in %n Minute aus</numerusform>
            <numerusform>Der Computer schaltet sich in %n Minuten aus</numerusform>
        </translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>+15 minutes</source>
        <translation>+15 Minuten</translation>
    </message>
</context>
<context>
    <name>TConditionWait</name>
    <message numerus="yes">
        <source>%1 of %n minute(s)</source>
        <translation>
            <numerusform>%1 von %n Minute</numerusform>
            <numerusform>%1 von %n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: CPU %1 %, network %2 KiB/s, disk %3 MiB/s: %4</source>
        <translation>Warte, bis der Computer ruhig ist: CPU %1 %, Netzwerk %2 KiB/s, Festplatte %3 MiB/s: %4</translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: %1</source>
        <translation>Warte, bis der Computer ruhig ist: %1</translation>
    </message>
    <message>
        <source>Waiting until nobody is at the keyboard: %1</source>
        <translation>Warte, bis niemand mehr an der Tastatur ist: %1</translation>
    </message>
</context>
<context>
    <name>TCountdownSpeech</name>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>%1: the hours, minutes and seconds left, as &quot;1 hour 9 minutes 26 seconds&quot;</extracomment>
        <translation>Verbleibende Zeit: %1</translation>
    </message>
</context>
<context>
    <name>TDlgConfig</name>
    <message>
        <source>Halvane configuration</source>
        <translation>Halvane-Einstellungen</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Dauer:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Uhrzeit:</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Delay hours</source>
        <translation>Stunden Wartezeit</translation>
    </message>
    <message>
        <source>Delay minutes</source>
        <translation>Minuten Wartezeit</translation>
    </message>
    <message>
        <source>Delay seconds</source>
        <translation>Sekunden Wartezeit</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Processes to wait for</source>
        <translation>Abzuwartende Prozesse</translation>
    </message>
    <message>
        <source>More hours</source>
        <translation>Mehr Stunden</translation>
    </message>
    <message>
        <source>Fewer hours</source>
        <translation>Weniger Stunden</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Mehr Minuten</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Weniger Minuten</translation>
    </message>
    <message>
        <source>More seconds</source>
        <translation>Mehr Sekunden</translation>
    </message>
    <message>
        <source>Fewer seconds</source>
        <translation>Weniger Sekunden</translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation>Countdown</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Zeitpunkt</translation>
    </message>
    <message>
        <source>Wait for process</source>
        <translation>Auf Prozess warten</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>The wait is too long.</source>
        <translation>Die Wartezeit ist zu lang.</translation>
    </message>
    <message>
        <source>Choose at most %1 processes.</source>
        <translation>Wählen Sie höchstens %1 Prozesse.</translation>
    </message>
</context>
<context>
    <name>TDlgMain</name>
    <message>
        <source>Time left before shutdown:</source>
        <translation>Verbleibende Zeit bis zum Ausschalten:</translation>
    </message>
    <message>
        <source>Waiting for process ...</source>
        <translation>Warte auf den Prozess ...</translation>
    </message>
    <message>
        <source>Countdown progress</source>
        <translation>Fortschritt des Countdowns</translation>
    </message>
    <message>
        <source>Share of the countdown that has passed</source>
        <translation>Abgelaufener Teil des Countdowns</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Add 5 minutes</source>
        <translation>5 Minuten hinzufügen</translation>
    </message>
    <message>
        <source>Add 15 minutes</source>
        <translation>15 Minuten hinzufügen</translation>
    </message>
    <message>
        <source>Add 1 hour</source>
        <translation>1 Stunde hinzufügen</translation>
    </message>
    <message>
        <source>Waiting for processes ...</source>
        <translation>Warte auf die Prozesse ...</translation>
    </message>
    <message numerus="yes">
        <source>Waiting for %1 and %n process(es) ...</source>
        <translation>
            <numerusform>Warte auf %1 und %n Prozess ...</numerusform>
            <numerusform>Warte auf %1 und %n Prozesse ...</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for %1 ...</source>
        <translation>Warte auf %1 ...</translation>
    </message>
    <message>
        <source>More time: right-click, the + key or the Menu key</source>
        <translation>Mehr Zeit: Rechtsklick, die Taste + oder die Menütaste</translation>
    </message>
</context>
<context>
    <name>THalvaneTexts</name>
    <message>
        <source>Unknown argument.</source>
        <translation>Unbekanntes Argument.</translation>
    </message>
    <message>
        <source>Conflicting arguments.</source>
        <translation>Widersprüchliche Argumente.</translation>
    </message>
    <message>
        <source>Missing argument.</source>
        <translation>Fehlendes Argument.</translation>
    </message>
    <message>
        <source>Duplicated argument.</source>
        <translation>Doppeltes Argument.</translation>
    </message>
    <message>
        <source>Invalid date format.</source>
        <translation>Ungültiges Datumsformat.</translation>
    </message>
    <message>
        <source>Illegal delay format.</source>
        <translation>Ungültiges Format der Wartezeit.</translation>
    </message>
    <message>
        <source>Illegal time format.</source>
        <translation>Ungültiges Zeitformat.</translation>
    </message>
    <message>
        <source>Invalid process ID.</source>
        <translation>Ungültige Prozess-ID.</translation>
    </message>
    <message>
        <source>Time already exceeded.</source>
        <translation>Zeitpunkt bereits überschritten.</translation>
    </message>
    <message>
        <source>Unable to attach to process.</source>
        <translation>Anbindung an den Prozess nicht möglich.</translation>
    </message>
    <message>
        <source>Invalid process name.</source>
        <translation>Ungültiger Prozessname.</translation>
    </message>
    <message>
        <source>The wait is too long: at most %1 seconds (about %2 years).</source>
        <translation>Die Wartezeit ist zu lang: höchstens %1 Sekunden (etwa %2 Jahre).</translation>
    </message>
    <message>
        <source>At most %1 processes can be awaited.</source>
        <translation>Es können höchstens %1 Prozesse abgewartet werden.</translation>
    </message>
    <message>
        <source>Cannot open the countdown window: no display.</source>
        <translation>Das Countdown-Fenster kann nicht geöffnet werden: keine Anzeige vorhanden.</translation>
    </message>
    <message>
        <source>No process named “%1” is running.</source>
        <translation>Es läuft kein Prozess namens „%1“.</translation>
    </message>
    <message>
        <source>Halvane error</source>
        <translation>Halvane-Fehler</translation>
    </message>
    <message>
        <source>Halvane help</source>
        <translation>Halvane-Hilfe</translation>
    </message>
    <message>
        <source>Illegal number of minutes: give whole minutes from 1 to %1.</source>
        <translation>Ungültige Anzahl Minuten: ganze Minuten von 1 bis %1 angeben.</translation>
    </message>
    <message>
        <source>Illegal limit: /CPU takes 1 to %1 (percent), /NET 1 to %2 (KiB/s), /DISK 1 to %3 (MiB/s).</source>
        <translation>Ungültige Grenze: /CPU nimmt 1 bis %1 (Prozent), /NET 1 bis %2 (KiB/s), /DISK 1 bis %3 (MiB/s).</translation>
    </message>
    <message>
        <source>/CPU, /NET and /DISK are limits of /QUIET and need it.</source>
        <translation>/CPU, /NET und /DISK sind Grenzen von /QUIET und setzen es voraus.</translation>
    </message>
    <message>
        <source>/IDLE cannot be used here: this desktop does not tell how long the keyboard and the mouse have not been used.</source>
        <translation>/IDLE ist hier nicht verwendbar: Dieser Desktop teilt nicht mit, wie lange Tastatur und Maus nicht benutzt wurden.</translation>
    </message>
    <message>
        <source>/QUIET cannot be used here: the activity of the computer cannot be read.</source>
        <translation>/QUIET ist hier nicht verwendbar: Die Aktivität des Computers kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Available options:

/BUTTON text -&gt; text of abort button
/CONFIG -&gt; show the configuration dialog
/DATE d/m/yyyy -&gt; shutdown date
/DELAY h:m:s -&gt; delay before shutdown
/DELAYS sec -&gt; delay before shutdown in seconds
/HELP or /H or /? -&gt; show this help
/IDLE min -&gt; first wait until nobody has used keyboard and mouse for min minutes
/LABEL text -&gt; window message
/NAME image -&gt; wait until no process of that name is left
/PID id -&gt; wait for process end
/QUIET min -&gt; first wait until the computer has been quiet for min minutes
   (/CPU percent, /NET KiB/s, /DISK MiB/s: its limits, 10, 20 and 2;
   with /PID, /NAME and /IDLE it waits until all are met)
/TIME h:m:s -&gt; shutdown time
/TITLE text -&gt; window title

/DATE and /TIME can be used at the same time.
/PID can be used more than one time to wait for
multiple processes.</source>
        <translation>Verfügbare Optionen:

/BUTTON Text -&gt; Text der Abbrechen-Schaltfläche
/CONFIG -&gt; Einstellungsdialog anzeigen
/DATE t/m/jjjj -&gt; Datum des Ausschaltens
/DELAY h:m:s -&gt; Wartezeit vor dem Ausschalten
/DELAYS Sek -&gt; Wartezeit vor dem Ausschalten in Sekunden
/HELP oder /H oder /? -&gt; diese Hilfe anzeigen
/IDLE Min -&gt; zuerst warten, bis Tastatur und Maus Min Minuten lang nicht benutzt wurden
/LABEL Text -&gt; Meldung im Fenster
/NAME Programm -&gt; warten, bis kein Prozess dieses Namens mehr läuft
/PID ID -&gt; auf das Ende des Prozesses warten
/QUIET Min -&gt; zuerst warten, bis der Computer Min Minuten lang ruhig war
   (/CPU Prozent, /NET KiB/s, /DISK MiB/s: seine Grenzen, 10, 20 und 2;
   mit /PID, /NAME und /IDLE wartet es, bis alles erfüllt ist)
/TIME h:m:s -&gt; Uhrzeit des Ausschaltens
/TITLE Text -&gt; Fenstertitel

/DATE und /TIME können zusammen verwendet werden.
/PID kann mehrmals angegeben werden, um auf
mehrere Prozesse zu warten.</translation>
    </message>
</context>
<context>
    <name>TPowerOutlook</name>
    <message>
        <source>Powering off will ask for a password.</source>
        <translation>Das Ausschalten wird nach einem Passwort fragen.</translation>
    </message>
    <message>
        <source>This user may not power the computer off.</source>
        <translation>Dieser Benutzer darf den Computer nicht ausschalten.</translation>
    </message>
    <message>
        <source>This computer cannot be powered off from here.</source>
        <translation>Dieser Computer kann von hier aus nicht ausgeschaltet werden.</translation>
    </message>
    <message>
        <source>Powering off despite the block will ask for a password.</source>
        <translation>Das Ausschalten trotz der Sperre wird nach einem Passwort fragen.</translation>
    </message>
    <message>
        <source>Another program blocks the power-off.</source>
        <translation>Ein anderes Programm verhindert das Ausschalten.</translation>
    </message>
    <message>
        <source>Blocked by %1</source>
        <translation>Gesperrt durch %1</translation>
    </message>
    <message>
        <source>Blocked by %1: %2</source>
        <translation>Gesperrt durch %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… und %n weiterer</numerusform>
            <numerusform>… und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>The power-off waits: another program blocks it.</source>
        <translation>Das Ausschalten wartet: ein anderes Programm verhindert es.</translation>
    </message>
    <message>
        <source>The computer powers off as soon as the block ends.</source>
        <translation>Der Computer schaltet sich aus, sobald die Sperre endet.</translation>
    </message>
</context>
</TS>
