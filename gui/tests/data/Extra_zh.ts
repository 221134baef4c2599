<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh">
<context>
    <name>Extra</name>
    <message>
        <source>Bye</source>
        <translation>再见</translation>
    </message>
</context>
</TS>
