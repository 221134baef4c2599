<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AppInitializer</name>
    <message>
        <source>The main window could not be loaded. The application will close.</source>
        <translation>La fenêtre principale n’a pas pu être chargée. L’application va se fermer.</translation>
    </message>
</context>
<context>
    <name>MediaPlayerControls</name>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
</context>
</TS>
