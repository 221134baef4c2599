<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>TT.MM.JJJJ</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>Dateipfad ist zu lang</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>Bitte wählen Sie einen Ordner mit einem kürzeren Pfad.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>Länge des Dateinamens</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>Der Pfad des aktuellen Ordners ist länger als %n Zeichen, daher können Dateinamen gekürzt werden. Wählen Sie einen Ordner mit einem kürzeren Pfad, um die Kürzung zu vermeiden.</numerusform>
            <numerusform>Der Pfad des aktuellen Ordners ist länger als %n Zeichen, daher können Dateinamen gekürzt werden. Wählen Sie einen Ordner mit einem kürzeren Pfad, um die Kürzung zu vermeiden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
</TS>
