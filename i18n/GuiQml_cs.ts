<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>About %1</source>
        <translation>O aplikaci %1</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>verze %1</translation>
    </message>
    <message>
        <source>Copyright © %1 %2.</source>
        <translation>Copyright © %1 %2.</translation>
    </message>
    <message>
        <source>All Rights Reserved.</source>
        <translation>Všechna práva vyhrazena.</translation>
    </message>
</context>
<context>
    <name>ApplicationWindow</name>
    <message>
        <source>Window</source>
        <translation>Okno</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimalizovat</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zvětšit</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>Ukončit režim celé obrazovky</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>Přejít na celou obrazovku</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>Gui::Translator</name>
    <message>
        <source>System</source>
        <comment>language</comment>
        <translation>Jazyk systému</translation>
    </message>
</context>
</TS>
