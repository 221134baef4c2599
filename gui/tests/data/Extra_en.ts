<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Extra</name>
    <message>
        <source>Bye</source>
        <translation>Bye (en)</translation>
    </message>
</context>
</TS>
