<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>About %1</source>
        <translation>Tietoja: %1</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>versio %1</translation>
    </message>
    <message>
        <source>Copyright © %1 %2.</source>
        <translation>Copyright © %1 %2.</translation>
    </message>
    <message>
        <source>All Rights Reserved.</source>
        <translation>Kaikki oikeudet pidätetään.</translation>
    </message>
</context>
<context>
    <name>ApplicationWindow</name>
    <message>
        <source>Window</source>
        <translation>Ikkuna</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Pienennä</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoomaa</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>Poistu koko näytön tilasta</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>Siirry koko näytön tilaan</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
</context>
<context>
    <name>Gui::Translator</name>
    <message>
        <source>System</source>
        <comment>language</comment>
        <translation>Järjestelmän kieli</translation>
    </message>
</context>
</TS>
