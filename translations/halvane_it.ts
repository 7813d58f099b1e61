<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>ProcessList</name>
    <message>
        <source>This process has ended.</source>
        <translation>Questo processo è terminato.</translation>
    </message>
    <message>
        <source>%1
User: %2</source>
        <translation>%1
Utente: %2</translation>
    </message>
</context>
<context>
    <name>TAppointment</name>
    <message numerus="yes">
        <source>The computer will power off in %n minute(s)</source>
        <translation>
            <numerusform>Il computer si spegnerà tra %n minuto</numerusform>
            <numerusform>Il computer si spegnerà tra %n minuti</numerusform>
        </translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>+15 minutes</source>
        <translation>+15 minuti</translation>
    </message>
</context>
<context>
    <name>TConditionWait</name>
    <message numerus="yes">
        <source>%1 of %n minute(s)</source>
        <translation>
            <numerusform>%1 di %n minuto</numerusform>
            <numerusform>%1 di %n minuti</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: CPU %1 %, network %2 KiB/s, disk %3 MiB/s: %4</source>
        <translation>Attendo che il computer sia inattivo: CPU %1 %, rete %2 KiB/s, disco %3 MiB/s: %4</translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: %1</source>
        <translation>Attendo che il computer sia inattivo: %1</translation>
    </message>
    <message>
        <source>Waiting until nobody is at the keyboard: %1</source>
        <translation>Attendo che nessuno usi la tastiera: %1</translation>
    </message>
</context>
<context>
    <name>TCountdownSpeech</name>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n ora</numerusform>
            <numerusform>%n ore</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minuti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n secondo</numerusform>
            <numerusform>%n secondi</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>%1: the hours, minutes and seconds left, as &quot;1 hour 9 minutes 26 seconds&quot;</extracomment>
        <translation>Tempo rimanente: %1</translation>
    </message>
</context>
<context>
    <name>TDlgConfig</name>
    <message>
        <source>Halvane configuration</source>
        <translation>Configurazione di Halvane</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Attesa:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Ora:</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Applica</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Deseleziona tutto</translation>
    </message>
    <message>
        <source>Delay hours</source>
        <translation>Ore di attesa</translation>
    </message>
    <message>
        <source>Delay minutes</source>
        <translation>Minuti di attesa</translation>
    </message>
    <message>
        <source>Delay seconds</source>
        <translation>Secondi di attesa</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Ora del giorno</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Processes to wait for</source>
        <translation>Processi da attendere</translation>
    </message>
    <message>
        <source>More hours</source>
        <translation>Più ore</translation>
    </message>
    <message>
        <source>Fewer hours</source>
        <translation>Meno ore</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Più minuti</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Meno minuti</translation>
    </message>
    <message>
        <source>More seconds</source>
        <translation>Più secondi</translation>
    </message>
    <message>
        <source>Fewer seconds</source>
        <translation>Meno secondi</translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation>Conto alla rovescia</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Wait for process</source>
        <translation>Attesa del processo</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; non è un valore intero valido</translation>
    </message>
    <message>
        <source>The wait is too long.</source>
        <translation>L&apos;attesa è troppo lunga.</translation>
    </message>
    <message>
        <source>Choose at most %1 processes.</source>
        <translation>Scegliere al massimo %1 processi.</translation>
    </message>
</context>
<context>
    <name>TDlgMain</name>
    <message>
        <source>Time left before shutdown:</source>
        <translation>Tempo rimanente prima dello spegnimento:</translation>
    </message>
    <message>
        <source>Waiting for process ...</source>
        <translation>Attendo il processo ...</translation>
    </message>
    <message>
        <source>Countdown progress</source>
        <translation>Avanzamento del conto alla rovescia</translation>
    </message>
    <message>
        <source>Share of the countdown that has passed</source>
        <translation>Parte del conto alla rovescia trascorsa</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>Add 5 minutes</source>
        <translation>Aggiungi 5 minuti</translation>
    </message>
    <message>
        <source>Add 15 minutes</source>
        <translation>Aggiungi 15 minuti</translation>
    </message>
    <message>
        <source>Add 1 hour</source>
        <translation>Aggiungi 1 ora</translation>
    </message>
    <message>
        <source>Waiting for processes ...</source>
        <translation>Attendo i processi ...</translation>
    </message>
    <message numerus="yes">
        <source>Waiting for %1 and %n process(es) ...</source>
        <translation>
            <numerusform>Attendo %1 e %n processo ...</numerusform>
            <numerusform>Attendo %1 e %n processi ...</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for %1 ...</source>
        <translation>Attendo %1 ...</translation>
    </message>
    <message>
        <source>More time: right-click, the + key or the Menu key</source>
        <translation>Più tempo: clic destro, il tasto + o il tasto Menu</translation>
    </message>
</context>
<context>
    <name>THalvaneTexts</name>
    <message>
        <source>Unknown argument.</source>
        <translation>Argomento sconosciuto.</translation>
    </message>
    <message>
        <source>Conflicting arguments.</source>
        <translation>Argomenti in conflitto.</translation>
    </message>
    <message>
        <source>Missing argument.</source>
        <translation>Argomento mancante.</translation>
    </message>
    <message>
        <source>Duplicated argument.</source>
        <translation>Argomento duplicato.</translation>
    </message>
    <message>
        <source>Invalid date format.</source>
        <translation>Formato data illegale.</translation>
    </message>
    <message>
        <source>Illegal delay format.</source>
        <translation>Formato attesa illegale.</translation>
    </message>
    <message>
        <source>Illegal time format.</source>
        <translation>Formato ora illegale.</translation>
    </message>
    <message>
        <source>Invalid process ID.</source>
        <translation>ID processo non valido.</translation>
    </message>
    <message>
        <source>Time already exceeded.</source>
        <translation>Orario già superato.</translation>
    </message>
    <message>
        <source>Unable to attach to process.</source>
        <translation>Impossibile agganciare i processi.</translation>
    </message>
    <message>
        <source>Invalid process name.</source>
        <translation>Nome di processo non valido.</translation>
    </message>
    <message>
        <source>The wait is too long: at most %1 seconds (about %2 years).</source>
        <translation>Attesa troppo lunga: al massimo %1 secondi (circa %2 anni).</translation>
    </message>
    <message>
        <source>At most %1 processes can be awaited.</source>
        <translation>Si possono attendere al massimo %1 processi.</translation>
    </message>
    <message>
        <source>Cannot open the countdown window: no display.</source>
        <translation>Impossibile aprire la finestra del conto alla rovescia: nessuno schermo disponibile.</translation>
    </message>
    <message>
        <source>No process named “%1” is running.</source>
        <translation>Nessun processo di nome «%1» è in esecuzione.</translation>
    </message>
    <message>
        <source>Halvane error</source>
        <translation>Errore di Halvane</translation>
    </message>
    <message>
        <source>Halvane help</source>
        <translation>Aiuto di Halvane</translation>
    </message>
    <message>
        <source>Illegal number of minutes: give whole minutes from 1 to %1.</source>
        <translation>Numero di minuti non valido: indicare minuti interi da 1 a %1.</translation>
    </message>
    <message>
        <source>Illegal limit: /CPU takes 1 to %1 (percent), /NET 1 to %2 (KiB/s), /DISK 1 to %3 (MiB/s).</source>
        <translation>Limite non valido: /CPU accetta da 1 a %1 (percento), /NET da 1 a %2 (KiB/s), /DISK da 1 a %3 (MiB/s).</translation>
    </message>
    <message>
        <source>/CPU, /NET and /DISK are limits of /QUIET and need it.</source>
        <translation>/CPU, /NET e /DISK sono limiti di /QUIET e lo richiedono.</translation>
    </message>
    <message>
        <source>/IDLE cannot be used here: this desktop does not tell how long the keyboard and the mouse have not been used.</source>
        <translation>/IDLE non è utilizzabile qui: questo desktop non dice da quanto tempo tastiera e mouse non sono usati.</translation>
    </message>
    <message>
        <source>/QUIET cannot be used here: the activity of the computer cannot be read.</source>
        <translation>/QUIET non è utilizzabile qui: l&apos;attività del computer non si può leggere.</translation>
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
        <translation>Opzioni disponibili:

/BUTTON testo -&gt; testo pulsante di annullamento
/CONFIG -&gt; visulizza la finestra di configurazione
/DATE g/m/aaaa -&gt; data spegnimento
/DELAY h:m:s -&gt; attesa prima dello spegnimento
/DELAYS sec -&gt; attesa in secondi prima dello spegnimento
/HELP o /H o /? -&gt; visualizza questo aiuto
/IDLE min -&gt; attende prima che tastiera e mouse restino inutilizzati per min minuti
/LABEL testo -&gt; messaggio della finestra
/NAME immagine -&gt; attende che non resti alcun processo con quel nome
/PID id -&gt; attende il termine del processo
/QUIET min -&gt; attende prima che il computer resti inattivo per min minuti
   (/CPU percento, /NET KiB/s, /DISK MiB/s: i suoi limiti, 10, 20 e 2;
   con /PID, /NAME e /IDLE attende che tutto sia soddisfatto)
/TIME h:m:s -&gt; orario di spegnimento
/TITLE testo -&gt; titolo della finestra

/DATE e /TIME possono essere utilizzati contemporaneamente.
/PID può essere specificato più volte per attendere più
processi.</translation>
    </message>
</context>
<context>
    <name>TPowerOutlook</name>
    <message>
        <source>Powering off will ask for a password.</source>
        <translation>Lo spegnimento chiederà una password.</translation>
    </message>
    <message>
        <source>This user may not power the computer off.</source>
        <translation>Questo utente non può spegnere il computer.</translation>
    </message>
    <message>
        <source>This computer cannot be powered off from here.</source>
        <translation>Questo computer non può essere spento da qui.</translation>
    </message>
    <message>
        <source>Powering off despite the block will ask for a password.</source>
        <translation>Spegnere nonostante il blocco chiederà una password.</translation>
    </message>
    <message>
        <source>Another program blocks the power-off.</source>
        <translation>Un altro programma impedisce lo spegnimento.</translation>
    </message>
    <message>
        <source>Blocked by %1</source>
        <translation>Bloccato da %1</translation>
    </message>
    <message>
        <source>Blocked by %1: %2</source>
        <translation>Bloccato da %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… e altri %n</numerusform>
            <numerusform>… e altri %n</numerusform>
        </translation>
    </message>
    <message>
        <source>The power-off waits: another program blocks it.</source>
        <translation>Lo spegnimento attende: un altro programma lo impedisce.</translation>
    </message>
    <message>
        <source>The computer powers off as soon as the block ends.</source>
        <translation>Il computer si spegne appena il blocco termina.</translation>
    </message>
</context>
</TS>
