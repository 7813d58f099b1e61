<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ProcessList</name>
    <message>
        <source>This process has ended.</source>
        <translation>Este proceso ha terminado.</translation>
    </message>
    <message>
        <source>%1
User: %2</source>
        <translation>%1
Usuario: %2</translation>
    </message>
</context>
<context>
    <name>TAppointment</name>
    <message numerus="yes">
        <source>The computer will power off in %n minute(s)</source>
        <translation>
            <numerusform>El ordenador se apagará dentro de %n minuto</numerusform>
            <numerusform>El ordenador se apagará dentro de %n minutos</numerusform>
        </translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>+15 minutes</source>
        <translation>+15 minutos</translation>
    </message>
</context>
<context>
    <name>TConditionWait</name>
    <message numerus="yes">
        <source>%1 of %n minute(s)</source>
        <translation>
            <numerusform>%1 de %n minuto</numerusform>
            <numerusform>%1 de %n minutos</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: CPU %1 %, network %2 KiB/s, disk %3 MiB/s: %4</source>
        <translation>Esperando a que el equipo esté en reposo: CPU %1 %, red %2 KiB/s, disco %3 MiB/s: %4</translation>
    </message>
    <message>
        <source>Waiting until the computer is quiet: %1</source>
        <translation>Esperando a que el equipo esté en reposo: %1</translation>
    </message>
    <message>
        <source>Waiting until nobody is at the keyboard: %1</source>
        <translation>Esperando a que nadie use el teclado: %1</translation>
    </message>
</context>
<context>
    <name>TCountdownSpeech</name>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n hora</numerusform>
            <numerusform>%n horas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minutos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n segundo</numerusform>
            <numerusform>%n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>%1: the hours, minutes and seconds left, as &quot;1 hour 9 minutes 26 seconds&quot;</extracomment>
        <translation>Tiempo restante: %1</translation>
    </message>
</context>
<context>
    <name>TDlgConfig</name>
    <message>
        <source>Halvane configuration</source>
        <translation>Configuración de Halvane</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Espera:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Hora:</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Aplicar</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Deseleccionar todo</translation>
    </message>
    <message>
        <source>Delay hours</source>
        <translation>Horas de espera</translation>
    </message>
    <message>
        <source>Delay minutes</source>
        <translation>Minutos de espera</translation>
    </message>
    <message>
        <source>Delay seconds</source>
        <translation>Segundos de espera</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Hora del día</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Processes to wait for</source>
        <translation>Procesos que esperar</translation>
    </message>
    <message>
        <source>More hours</source>
        <translation>Más horas</translation>
    </message>
    <message>
        <source>Fewer hours</source>
        <translation>Menos horas</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Más minutos</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Menos minutos</translation>
    </message>
    <message>
        <source>More seconds</source>
        <translation>Más segundos</translation>
    </message>
    <message>
        <source>Fewer seconds</source>
        <translation>Menos segundos</translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation>Cuenta atrás</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Temporizador</translation>
    </message>
    <message>
        <source>Wait for process</source>
        <translation>Esperar a un proceso</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>«%1» no es un número entero válido</translation>
    </message>
    <message>
        <source>The wait is too long.</source>
        <translation>La espera es demasiado larga.</translation>
    </message>
    <message>
        <source>Choose at most %1 processes.</source>
        <translation>Elija como máximo %1 procesos.</translation>
    </message>
</context>
<context>
    <name>TDlgMain</name>
    <message>
        <source>Time left before shutdown:</source>
        <translation>Tiempo restante antes del apagado:</translation>
    </message>
    <message>
        <source>Waiting for process ...</source>
        <translation>Esperando al proceso ...</translation>
    </message>
    <message>
        <source>Countdown progress</source>
        <translation>Progreso de la cuenta atrás</translation>
    </message>
    <message>
        <source>Share of the countdown that has passed</source>
        <translation>Parte transcurrida de la cuenta atrás</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Add 5 minutes</source>
        <translation>Añadir 5 minutos</translation>
    </message>
    <message>
        <source>Add 15 minutes</source>
        <translation>Añadir 15 minutos</translation>
    </message>
    <message>
        <source>Add 1 hour</source>
        <translation>Añadir 1 hora</translation>
    </message>
    <message>
        <source>Waiting for processes ...</source>
        <translation>Esperando a los procesos ...</translation>
    </message>
    <message numerus="yes">
        <source>Waiting for %1 and %n process(es) ...</source>
        <translation>
            <numerusform>Esperando a %1 y a %n proceso ...</numerusform>
            <numerusform>Esperando a %1 y a %n procesos ...</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for %1 ...</source>
        <translation>Esperando a %1 ...</translation>
    </message>
    <message>
        <source>More time: right-click, the + key or the Menu key</source>
        <translation>Más tiempo: clic derecho, la tecla + o la tecla Menú</translation>
    </message>
</context>
<context>
    <name>THalvaneTexts</name>
    <message>
        <source>Unknown argument.</source>
        <translation>Argumento desconocido.</translation>
    </message>
    <message>
        <source>Conflicting arguments.</source>
        <translation>Argumentos incompatibles.</translation>
    </message>
    <message>
        <source>Missing argument.</source>
        <translation>Falta un argumento.</translation>
    </message>
    <message>
        <source>Duplicated argument.</source>
        <translation>Argumento duplicado.</translation>
    </message>
    <message>
        <source>Invalid date format.</source>
        <translation>Formato de fecha no válido.</translation>
    </message>
    <message>
        <source>Illegal delay format.</source>
        <translation>Formato de espera no válido.</translation>
    </message>
    <message>
        <source>Illegal time format.</source>
        <translation>Formato de hora no válido.</translation>
    </message>
    <message>
        <source>Invalid process ID.</source>
        <translation>ID de proceso no válido.</translation>
    </message>
    <message>
        <source>Time already exceeded.</source>
        <translation>La hora ya ha pasado.</translation>
    </message>
    <message>
        <source>Unable to attach to process.</source>
        <translation>No se puede acceder al proceso.</translation>
    </message>
    <message>
        <source>Invalid process name.</source>
        <translation>Nombre de proceso no válido.</translation>
    </message>
    <message>
        <source>The wait is too long: at most %1 seconds (about %2 years).</source>
        <translation>La espera es demasiado larga: como máximo %1 segundos (unos %2 años).</translation>
    </message>
    <message>
        <source>At most %1 processes can be awaited.</source>
        <translation>Se pueden esperar como máximo %1 procesos.</translation>
    </message>
    <message>
        <source>Cannot open the countdown window: no display.</source>
        <translation>No se puede abrir la ventana de la cuenta atrás: no hay pantalla.</translation>
    </message>
    <message>
        <source>No process named “%1” is running.</source>
        <translation>No se está ejecutando ningún proceso llamado «%1».</translation>
    </message>
    <message>
        <source>Halvane error</source>
        <translation>Error de Halvane</translation>
    </message>
    <message>
        <source>Halvane help</source>
        <translation>Ayuda de Halvane</translation>
    </message>
    <message>
        <source>Illegal number of minutes: give whole minutes from 1 to %1.</source>
        <translation>Número de minutos no válido: indique minutos enteros de 1 a %1.</translation>
    </message>
    <message>
        <source>Illegal limit: /CPU takes 1 to %1 (percent), /NET 1 to %2 (KiB/s), /DISK 1 to %3 (MiB/s).</source>
        <translation>Límite no válido: /CPU admite de 1 a %1 (por ciento), /NET de 1 a %2 (KiB/s), /DISK de 1 a %3 (MiB/s).</translation>
    </message>
    <message>
        <source>/CPU, /NET and /DISK are limits of /QUIET and need it.</source>
        <translation>/CPU, /NET y /DISK son límites de /QUIET y lo necesitan.</translation>
    </message>
    <message>
        <source>/IDLE cannot be used here: this desktop does not tell how long the keyboard and the mouse have not been used.</source>
        <translation>/IDLE no se puede usar aquí: este escritorio no indica cuánto tiempo llevan sin usarse el teclado y el ratón.</translation>
    </message>
    <message>
        <source>/QUIET cannot be used here: the activity of the computer cannot be read.</source>
        <translation>/QUIET no se puede usar aquí: no se puede leer la actividad del equipo.</translation>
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
        <translation>Opciones disponibles:

/BUTTON texto -&gt; texto del botón de cancelar
/CONFIG -&gt; mostrar la ventana de configuración
/DATE d/m/aaaa -&gt; fecha del apagado
/DELAY h:m:s -&gt; espera antes del apagado
/DELAYS seg -&gt; espera antes del apagado en segundos
/HELP o /H o /? -&gt; mostrar esta ayuda
/IDLE min -&gt; esperar primero a que nadie use teclado y ratón durante min minutos
/LABEL texto -&gt; mensaje de la ventana
/NAME imagen -&gt; esperar hasta que no quede ningún proceso con ese nombre
/PID id -&gt; esperar al final del proceso
/QUIET min -&gt; esperar primero a que el equipo esté en reposo durante min minutos
   (/CPU por ciento, /NET KiB/s, /DISK MiB/s: sus límites, 10, 20 y 2;
   con /PID, /NAME e /IDLE espera a que todo se cumpla)
/TIME h:m:s -&gt; hora del apagado
/TITLE texto -&gt; título de la ventana

/DATE y /TIME pueden usarse a la vez.
/PID puede indicarse varias veces para esperar
a varios procesos.</translation>
    </message>
</context>
<context>
    <name>TPowerOutlook</name>
    <message>
        <source>Powering off will ask for a password.</source>
        <translation>El apagado pedirá una contraseña.</translation>
    </message>
    <message>
        <source>This user may not power the computer off.</source>
        <translation>Este usuario no puede apagar el ordenador.</translation>
    </message>
    <message>
        <source>This computer cannot be powered off from here.</source>
        <translation>Este ordenador no se puede apagar desde aquí.</translation>
    </message>
    <message>
        <source>Powering off despite the block will ask for a password.</source>
        <translation>Apagar a pesar del bloqueo pedirá una contraseña.</translation>
    </message>
    <message>
        <source>Another program blocks the power-off.</source>
        <translation>Otro programa impide el apagado.</translation>
    </message>
    <message>
        <source>Blocked by %1</source>
        <translation>Bloqueado por %1</translation>
    </message>
    <message>
        <source>Blocked by %1: %2</source>
        <translation>Bloqueado por %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… y %n más</numerusform>
            <numerusform>… y %n más</numerusform>
        </translation>
    </message>
    <message>
        <source>The power-off waits: another program blocks it.</source>
        <translation>El apagado espera: otro programa lo impide.</translation>
    </message>
    <message>
        <source>The computer powers off as soon as the block ends.</source>
        <translation>El ordenador se apaga en cuanto termina el bloqueo.</translation>
    </message>
</context>
</TS>
