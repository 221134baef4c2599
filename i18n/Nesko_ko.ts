<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>AccountSettings</name>
    <message>
        <source>Authorization</source>
        <translation>인증</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>자세히 알아보기</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>로그인 중</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>로그아웃</translation>
    </message>
</context>
<context>
    <name>AuthButton</name>
    <message>
        <source>Logging in</source>
        <translation>로그인 중</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>로그인</translation>
    </message>
</context>
<context>
    <name>AutoUpdateSwitch</name>
    <message>
        <source>Automatically download new app updates</source>
        <translation>새 앱 업데이트 자동 다운로드</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>Get Support</source>
        <translation>지원 받기</translation>
    </message>
    <message>
        <source>News</source>
        <translation>뉴스</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>모두 지우기</translation>
    </message>
</context>
<context>
    <name>ControlPanelOpenerButton</name>
    <message>
        <source>Control Panel</source>
        <translation>제어판</translation>
    </message>
</context>
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>일.월.년</translation>
    </message>
</context>
<context>
    <name>FilterButton</name>
    <message>
        <source>Search among the downloaded items</source>
        <translation>다운로드한 항목에서 검색</translation>
    </message>
    <message>
        <source>Hide Filter Box</source>
        <translation>필터 상자 숨기기</translation>
    </message>
    <message>
        <source>Show Filter Box</source>
        <translation>필터 상자 표시</translation>
    </message>
</context>
<context>
    <name>FilterModeButton</name>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Submitting log files</source>
        <translation>로그 파일 제출</translation>
    </message>
    <message>
        <source>The application log has information about the occurred errors, crashes and other events. Log files help us fix issues faster.</source>
        <translation>응용 프로그램 로그에는 발생한 오류, 충돌 및 기타 이벤트에 대한 정보가 들어 있습니다. 로그 파일은 문제를 더 빨리 해결하는 데 도움이 됩니다.</translation>
    </message>
    <message>
        <source>Do you allow automatic log files submission upon application crashes?</source>
        <translation>응용 프로그램이 충돌할 때 로그 파일을 자동으로 제출하도록 허용하시겠습니까?</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>허용</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>거부</translation>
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
    <name>Notification</name>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>건너뛰기</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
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
    <name>ProxySettings</name>
    <message>
        <source>Enable Proxy</source>
        <translation>프록시 사용</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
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
    <name>SetupProxy</name>
    <message>
        <source>Proxy Type</source>
        <translation>프록시 유형</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>호스트</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>사용자 이름</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>암호</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
</context>
<context>
    <name>SortButton</name>
    <message>
        <source>Ascending</source>
        <translation>오름차순</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>내림차순</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>정렬</translation>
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
<context>
    <name>TrustWidget</name>
    <message>
        <source>Excellent</source>
        <translation>최고</translation>
    </message>
    <message>
        <source>Great</source>
        <translation>우수</translation>
    </message>
</context>
</TS>
