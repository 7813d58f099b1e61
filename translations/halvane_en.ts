<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TAppointment</name>
    <message numerus="yes">
        <source>The computer will power off in %n minute(s)</source>
        <translation>
            <numerusform>The computer will power off in %n minute</numerusform>
            <numerusform>The computer will power off in %n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TConditionWait</name>
    <message numerus="yes">
        <source>%1 of %n minute(s)</source>
        <translation>
            <numerusform>%1 of %n minute</numerusform>
            <numerusform>%1 of %n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TCountdownSpeech</name>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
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
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TDlgMain</name>
    <message numerus="yes">
        <source>Waiting for %1 and %n process(es) ...</source>
        <translation>
            <numerusform>Waiting for %1 and %n process ...</numerusform>
            <numerusform>Waiting for %1 and %n processes ...</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TPowerOutlook</name>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… and %n more</numerusform>
            <numerusform>… and %n more</numerusform>
        </translation>
    </message>
</context>
</TS>
