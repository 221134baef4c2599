<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en">
<context>
    <name>Agreement::AgreementView</name>
    <message>
        <source>Agreement</source>
        <translation>Umowa licencyjna</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Akceptuję</translation>
    </message>
</context>
</TS>
