<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>일반</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>언어는 응용 프로그램을 다시 시작한 후 변경됩니다.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>응용 프로그램을 종료한 후 다시 여세요.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>지금 종료</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>출력 폴더</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>찾아보기</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>저장 위치</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>베타 버전 설치</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>베타 버전은 정식 버전보다 불안정할 수 있지만 새 기능을 정식 출시 전에 사용할 수 있습니다. 버그 및 기타 문제를 신고해 주세요. 여러분의 피드백은 응용 프로그램 개선에 도움이 됩니다.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>손실 압축은 무손실 압축보다 크기를 더 줄일 수 있지만 이미지 품질이 저하될 수 있습니다.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>%1 품질</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>손실 압축 사용</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>종료하시겠습니까?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>아직 완료되지 않은 압축이 있습니다.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>이미지 압축</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>이미지 붙여넣기</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>모두 제거</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>도구</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>업데이트 확인</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>제어판</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>도움말 센터</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>지원</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>로그 폴더 열기</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>&quot;압축&quot;을 클릭하거나 이미지 파일을 여기에 놓으면 바로 압축이 시작됩니다.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>검색과 일치하는 항목이 없습니다</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>압축</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>압축 중</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n% 공간 절약</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>그림에 포함된 이미지 %n개가 누락되었습니다</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>pictures left out: why</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two reasons</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>outside the drawing&apos;s folder</source>
        <translation>그림의 폴더 밖에 있음</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>파일이 아님</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>프로그램이 그리지 않는 형식임</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>최적의 결과가 아닙니다. 다른 압축 설정을 사용해 보세요</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>입력 파일에 접근할 수 없습니다</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>출력 파일에 접근할 수 없습니다</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>이미지를 PDF로 변환하는 기능은 지원되지 않습니다</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>PDF를 이미지로 변환하는 기능은 지원되지 않습니다</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>지원되지 않는 입력 형식</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>출력 폴더에 접근할 수 없습니다. 환경설정을 확인하세요</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>선택한 크기로 압축할 수 없습니다</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>이 형식은 무손실 압축을 지원하지 않습니다</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>이 형식은 파일 크기 기준 압축을 지원하지 않습니다</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>이미지가 너무 커서 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>이미지 리더를 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>알 수 없는 오류</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>이 파일을 영구적으로 제거하시겠습니까?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>이 작업은 취소할 수 없습니다.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>지원되는 입력 형식: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>지원되는 출력 형식: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>비교 보기</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Finder에서 보기</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>폴더에서 보기</translation>
    </message>
    <message>
        <source>More</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>원본과 비교</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>결과 보기</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>원본 보기</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>이미지 압축</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>파일 제거</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>모두 제거</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>목록에서 모든 항목을 제거하시겠습니까?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>파일을 영구적으로 삭제할 수도 있습니다.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>파일 삭제</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>이미지 압축</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>모두 제거</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Auto 최적화</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>도구 막대의 최적화 섹션에서 &quot;Auto&quot;를 선택하면 이 설정이 적용됩니다. 아래 사전 설정 중 하나를 선택하거나 설정을 직접 변경할 수 있습니다.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>손실 압축만 사용할 수 있습니다</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n% 공간 절약</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>원본</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>분할 보기</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>슬라이더 보기</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>나란히 보기</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>배율</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>맞춤</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>전체 화면 모드 종료</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>전체 화면 모드</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>표시할 내용이 없습니다: 파일이 아닙니다</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>이 이미지는 너무 커서 표시할 수 없습니다</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>이 이미지를 읽을 수 없습니다</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>무손실</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>파일 크기</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>입력과 동일</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>압축</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>정렬</translation>
    </message>
</context>
<context>
    <name>ToolBarOptimizationSettings</name>
    <message>
        <source>Format</source>
        <comment>codec setting</comment>
        <translation>형식</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>최적화</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>매개변수</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>곧 제공 예정</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>죄송합니다. %1은(는) 아직 지원되지 않지만 향후 추가될 예정입니다.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>약하게</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>강하게</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>수동</translation>
    </message>
</context>
</TS>
