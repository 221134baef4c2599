<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Test</name>
    <message>
        <source>Hello</source>
        <translation>你好 (TW)</translation>
    </message>
</context>
</TS>
