<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>Main</name>
    <message>
        <source>Waiting</source>
        <translation>Várakozik</translation>
    </message>
    <message>
        <source>Compressing</source>
        <translation>Tömörítés</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Kész</translation>
    </message>
    <message>
        <source>Not smaller</source>
        <translation>Nem kisebb</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Fájlok hozzáadása</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Beillesztés</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>%1 files, %2 in progress</source>
        <translation>Fájlok: %1, folyamatban: %2</translation>
    </message>
    <message>
        <source>Drop images or folders here. Output folder: %1</source>
        <translation>Húzzon ide képeket vagy mappákat. Kimeneti mappa: %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Auto</source>
        <translation>Automatikus</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Veszteségmentes</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Fájlméret</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Mint a bemenet</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Hamarosan</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Sajnáljuk, a(z) %1 formátumot még nem támogatjuk, de a jövőben hozzáadjuk.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Enyhe</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Közepes</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Erős</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Kézi</translation>
    </message>
</context>
</TS>
