<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>소프트웨어 업데이트</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>설치 후 다시 시작</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>소프트웨어 업데이트</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>사이트에서 직접 다운로드하여 설치하거나 &lt;a href=&apos;%1&apos;&gt;이 문제 해결 가이드&lt;/a&gt;를 참조하세요.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>업데이트 확인 중...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>업데이트 다운로드 중...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>압축 해제 중...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>설치 준비 완료</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>설치 중...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>응용 프로그램을 자동으로 업데이트할 수 없습니다!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>사이트 보기</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>오류 %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>버전 %1(으)로 업데이트할 준비가 되었습니다</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>업데이트를 설치하려면 응용 프로그램을 다시 시작하세요.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>응용 프로그램 다시 시작</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>업데이트 진행 중</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>소프트웨어 업데이트를 설치하고 있습니다. 몇 분 정도 걸릴 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>최신 상태입니다!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2은(는) 현재 사용 가능한 최신 버전입니다.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>응용 프로그램을 자동으로 업데이트할 수 없습니다!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>사이트 보기</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>작업이 취소되었습니다</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>업데이트 정보를 다운로드하지 못했습니다</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>업데이트를 다운로드하지 못했습니다</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>업데이트 정보 분석 오류</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>업데이트 링크가 없습니다</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>파일이나 폴더를 만들 수 없습니다</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>압축 파일을 풀지 못했습니다</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>권한이 부족합니다</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>설치 프로그램을 실행하지 못했습니다</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>설치를 준비하지 못했습니다</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>%1의 새 버전을 사용할 수 있습니다!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2을(를) 사용할 수 있습니다. 현재 버전은 %3입니다. 지금 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>자세히 알아보기</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Linux %1 이상이 필요합니다.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>업데이트 다운로드</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>소프트웨어 업데이트</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>릴리스 정보:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>앞으로 업데이트를 자동으로 다운로드하여 설치</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>이 버전 건너뛰기</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>나중에 알림</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>업데이트 설치</translation>
    </message>
</context>
</TS>
