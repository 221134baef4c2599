<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>AppInitializer</name>
    <message>
        <source>The main window could not be loaded. The application will close.</source>
        <translation>기본 창을 불러올 수 없습니다. 애플리케이션이 종료됩니다.</translation>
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
