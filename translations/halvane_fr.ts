<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ProcessList</name>
    <message>
        <source>This process has ended.</source>
        <translation>Ce processus est terminé.</translation>
    </message>
    <message>
        <source>%1
User: %2</source>
        <translation>%1
Utilisateur : %2</translation>
    </message>
</context>
<context>
    <name>TAppointment</name>
    <message numerus="yes">
        <source>The computer will power off in %n minute(s)</source>
        <translation>
            <numerusform>L’ordinateur s’éteindra dans %n minute</numerusform>
            <numerusform>L’ordinateur s’éteindra dans %n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>+15 minutes</source>
        <translation>+15 minutes</translation>
    </message>
</context>
<context>
    <name>TConditionWait</name>
    <message numerus="yes">
        <source>%1 of %n minute(s)</source>
        <translation>
            <numerusform>%1 sur %n minute</numerusform>
            <numerusform>%1 sur %n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: CPU %1 %, network %2 KiB/s, disk %3 MiB/s: %4</source>
        <translation>En attente d’un ordinateur au repos : CPU %1 %, réseau %2 Kio/s, disque %3 Mio/s : %4</translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: %1</source>
        <translation>En attente d’un ordinateur au repos : %1</translation>
    </message>
    <message>
        <source>Waiting until nobody is at the keyboard: %1</source>
        <translation>En attente que personne ne soit au clavier : %1</translation>
    </message>
</context>
<context>
    <name>TCountdownSpeech</name>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n heure</numerusform>
            <numerusform>%n heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n seconde</numerusform>
            <numerusform>%n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>%1: the hours, minutes and seconds left, as &quot;1 hour 9 minutes 26 seconds&quot;</extracomment>
        <translation>Temps restant : %1</translation>
    </message>
</context>
<context>
    <name>TDlgConfig</name>
    <message>
        <source>Halvane configuration</source>
        <translation>Configuration de Halvane</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Délai :</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Heure :</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Appliquer</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Tout désélectionner</translation>
    </message>
    <message>
        <source>Delay hours</source>
        <translation>Heures de délai</translation>
    </message>
    <message>
        <source>Delay minutes</source>
        <translation>Minutes de délai</translation>
    </message>
    <message>
        <source>Delay seconds</source>
        <translation>Secondes de délai</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Heure du jour</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Processes to wait for</source>
        <translation>Processus à attendre</translation>
    </message>
    <message>
        <source>More hours</source>
        <translation>Plus d’heures</translation>
    </message>
    <message>
        <source>Fewer hours</source>
        <translation>Moins d’heures</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Plus de minutes</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Moins de minutes</translation>
    </message>
    <message>
        <source>More seconds</source>
        <translation>Plus de secondes</translation>
    </message>
    <message>
        <source>Fewer seconds</source>
        <translation>Moins de secondes</translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation>Compte à rebours</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Minuterie</translation>
    </message>
    <message>
        <source>Wait for process</source>
        <translation>Attendre un processus</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>« %1 » n’est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>The wait is too long.</source>
        <translation>L’attente est trop longue.</translation>
    </message>
    <message>
        <source>Choose at most %1 processes.</source>
        <translation>Choisissez au plus %1 processus.</translation>
    </message>
</context>
<context>
    <name>TDlgMain</name>
    <message>
        <source>Time left before shutdown:</source>
        <translation>Temps restant avant l’arrêt :</translation>
    </message>
    <message>
        <source>Waiting for process ...</source>
        <translation>En attente du processus ...</translation>
    </message>
    <message>
        <source>Countdown progress</source>
        <translation>Progression du compte à rebours</translation>
    </message>
    <message>
        <source>Share of the countdown that has passed</source>
        <translation>Part écoulée du compte à rebours</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Add 5 minutes</source>
        <translation>Ajouter 5 minutes</translation>
    </message>
    <message>
        <source>Add 15 minutes</source>
        <translation>Ajouter 15 minutes</translation>
    </message>
    <message>
        <source>Add 1 hour</source>
        <translation>Ajouter 1 heure</translation>
    </message>
    <message>
        <source>Waiting for processes ...</source>
        <translation>En attente des processus ...</translation>
    </message>
    <message numerus="yes">
        <source>Waiting for %1 and %n process(es) ...</source>
        <translation>
            <numerusform>En attente de %1 et de %n processus ...</numerusform>
            <numerusform>En attente de %1 et de %n processus ...</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for %1 ...</source>
        <translation>En attente de %1 ...</translation>
    </message>
    <message>
        <source>More time: right-click, the + key or the Menu key</source>
        <translation>Plus de temps : clic droit, la touche + ou la touche Menu</translation>
    </message>
</context>
<context>
    <name>THalvaneTexts</name>
    <message>
        <source>Unknown argument.</source>
        <translation>Argument inconnu.</translation>
    </message>
    <message>
        <source>Conflicting arguments.</source>
        <translation>Arguments incompatibles.</translation>
    </message>
    <message>
        <source>Missing argument.</source>
        <translation>Argument manquant.</translation>
    </message>
    <message>
        <source>Duplicated argument.</source>
        <translation>Argument en double.</translation>
    </message>
    <message>
        <source>Invalid date format.</source>
        <translation>Format de date non valide.</translation>
    </message>
    <message>
        <source>Illegal delay format.</source>
        <translation>Format de délai non valide.</translation>
    </message>
    <message>
        <source>Illegal time format.</source>
        <translation>Format d’heure non valide.</translation>
    </message>
    <message>
        <source>Invalid process ID.</source>
        <translation>ID de processus non valide.</translation>
    </message>
    <message>
        <source>Time already exceeded.</source>
        <translation>Heure déjà dépassée.</translation>
    </message>
    <message>
        <source>Unable to attach to process.</source>
        <translation>Impossible de s’attacher au processus.</translation>
    </message>
    <message>
        <source>Invalid process name.</source>
        <translation>Nom de processus non valide.</translation>
    </message>
    <message>
        <source>The wait is too long: at most %1 seconds (about %2 years).</source>
        <translation>L’attente est trop longue : au plus %1 secondes (environ %2 ans).</translation>
    </message>
    <message>
        <source>At most %1 processes can be awaited.</source>
        <translation>On ne peut attendre que %1 processus au plus.</translation>
    </message>
    <message>
        <source>Cannot open the countdown window: no display.</source>
        <translation>Impossible d’ouvrir la fenêtre du compte à rebours : aucun écran.</translation>
    </message>
    <message>
        <source>No process named “%1” is running.</source>
        <translation>Aucun processus nommé « %1 » n’est en cours d’exécution.</translation>
    </message>
    <message>
        <source>Halvane error</source>
        <translation>Erreur de Halvane</translation>
    </message>
    <message>
        <source>Halvane help</source>
        <translation>Aide de Halvane</translation>
    </message>
    <message>
        <source>Illegal number of minutes: give whole minutes from 1 to %1.</source>
        <translation>Nombre de minutes non valable : indiquez des minutes entières de 1 à %1.</translation>
    </message>
    <message>
        <source>Illegal limit: /CPU takes 1 to %1 (percent), /NET 1 to %2 (KiB/s), /DISK 1 to %3 (MiB/s).</source>
        <translation>Limite non valable : /CPU accepte de 1 à %1 (pour cent), /NET de 1 à %2 (Kio/s), /DISK de 1 à %3 (Mio/s).</translation>
    </message>
    <message>
        <source>/CPU, /NET and /DISK are limits of /QUIET and need it.</source>
        <translation>/CPU, /NET et /DISK sont des limites de /QUIET et le demandent.</translation>
    </message>
    <message>
        <source>/IDLE cannot be used here: this desktop does not tell how long the keyboard and the mouse have not been used.</source>
        <translation>/IDLE est inutilisable ici : ce bureau n’indique pas depuis combien de temps le clavier et la souris ne sont plus utilisés.</translation>
    </message>
    <message>
        <source>/QUIET cannot be used here: the activity of the computer cannot be read.</source>
        <translation>/QUIET est inutilisable ici : l’activité de l’ordinateur ne peut pas être lue.</translation>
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
        <translation>Options disponibles :

/BUTTON texte -&gt; texte du bouton d’annulation
/CONFIG -&gt; afficher la fenêtre de configuration
/DATE j/m/aaaa -&gt; date de l’arrêt
/DELAY h:m:s -&gt; délai avant l’arrêt
/DELAYS sec -&gt; délai avant l’arrêt en secondes
/HELP ou /H ou /? -&gt; afficher cette aide
/IDLE min -&gt; attendre d’abord que clavier et souris restent inutilisés min minutes
/LABEL texte -&gt; message de la fenêtre
/NAME image -&gt; attendre qu’il ne reste aucun processus de ce nom
/PID id -&gt; attendre la fin du processus
/QUIET min -&gt; attendre d’abord que l’ordinateur reste au repos min minutes
   (/CPU pour cent, /NET Kio/s, /DISK Mio/s : ses limites, 10, 20 et 2 ;
   avec /PID, /NAME et /IDLE il attend que tout soit rempli)
/TIME h:m:s -&gt; heure de l’arrêt
/TITLE texte -&gt; titre de la fenêtre

/DATE et /TIME peuvent être utilisés ensemble.
/PID peut être donné plusieurs fois pour attendre
plusieurs processus.</translation>
    </message>
</context>
<context>
    <name>TPowerOutlook</name>
    <message>
        <source>Powering off will ask for a password.</source>
        <translation>L’arrêt demandera un mot de passe.</translation>
    </message>
    <message>
        <source>This user may not power the computer off.</source>
        <translation>Cet utilisateur n’a pas le droit d’éteindre l’ordinateur.</translation>
    </message>
    <message>
        <source>This computer cannot be powered off from here.</source>
        <translation>Cet ordinateur ne peut pas être éteint d’ici.</translation>
    </message>
    <message>
        <source>Powering off despite the block will ask for a password.</source>
        <translation>Éteindre malgré le blocage demandera un mot de passe.</translation>
    </message>
    <message>
        <source>Another program blocks the power-off.</source>
        <translation>Un autre programme empêche l’arrêt.</translation>
    </message>
    <message>
        <source>Blocked by %1</source>
        <translation>Bloqué par %1</translation>
    </message>
    <message>
        <source>Blocked by %1: %2</source>
        <translation>Bloqué par %1 : %2</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… et %n autre</numerusform>
            <numerusform>… et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>The power-off waits: another program blocks it.</source>
        <translation>L’arrêt attend : un autre programme l’empêche.</translation>
    </message>
    <message>
        <source>The computer powers off as soon as the block ends.</source>
        <translation>L’ordinateur s’éteint dès que le blocage prend fin.</translation>
    </message>
</context>
</TS>
