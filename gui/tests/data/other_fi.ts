<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi">
<context>
    <name>Other</name>
    <message>
        <source>Hi</source>
        <translation>Hei</translation>
    </message>
</context>
</TS>
