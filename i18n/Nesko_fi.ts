<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI" sourcelanguage="en">
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>pp.kk.vvvv</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>Tiedostopolku on liian pitkä</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>Valitse kansio, jonka polku on lyhyempi.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>Tiedostonimen pituus</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>Nykyisen kansion polku on yli %n merkin pituinen, joten tiedostonimiä voidaan lyhentää. Vältä lyhentäminen valitsemalla kansio, jonka polku on lyhyempi.</numerusform>
            <numerusform>Nykyisen kansion polku on yli %n merkkiä pitkä, joten tiedostonimiä voidaan lyhentää. Vältä lyhentäminen valitsemalla kansio, jonka polku on lyhyempi.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peruuta</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>Tyhjennä</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>Kumoa</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Tee uudelleen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Leikkaa</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopioi</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Liitä</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Valitse kaikki</translation>
    </message>
</context>
</TS>
