<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>dd.mm.jjjj</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>Bestandspad is te lang</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>Selecteer een map met een korter pad.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>Lengte van bestandsnaam</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>Het pad van de huidige map is langer dan %n teken, waardoor bestandsnamen kunnen worden ingekort. Kies een map met een korter pad om dat te voorkomen.</numerusform>
            <numerusform>Het pad van de huidige map is langer dan %n tekens, waardoor bestandsnamen kunnen worden ingekort. Kies een map met een korter pad om dat te voorkomen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>Wissen</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>Ongedaan maken</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Opnieuw</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Knippen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Plakken</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles selecteren</translation>
    </message>
</context>
</TS>
