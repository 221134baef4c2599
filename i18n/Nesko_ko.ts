<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>일.월.년</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>파일 경로가 너무 깁니다</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>경로가 더 짧은 폴더를 선택하세요.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>파일 이름 길이</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>현재 폴더의 경로가 %n자를 넘어 파일 이름이 줄어들 수 있습니다. 줄어들지 않게 하려면 경로가 더 짧은 폴더를 선택하세요.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
</context>
</TS>
