<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>dd.mm.aaaa</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>La ruta del archivo es demasiado larga</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>Seleccione una carpeta con una ruta más corta.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>Longitud del nombre de archivo</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>La ruta de la carpeta actual supera %n carácter, por lo que los nombres de archivo podrían acortarse. Elija una carpeta con una ruta más corta para evitarlo.</numerusform>
            <numerusform>La ruta de la carpeta actual supera los %n caracteres, por lo que los nombres de archivo podrían acortarse. Elija una carpeta con una ruta más corta para evitarlo.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
</TS>
