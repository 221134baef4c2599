<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>軟體更新</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>安裝並重新啟動</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>軟體更新</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>請從我們的網站手動下載並安裝，或參閱&lt;a href=&apos;%1&apos;&gt;此疑難排解指南&lt;/a&gt;。</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>正在檢查更新...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>正在下載更新...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>正在解壓縮...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>準備安裝</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>正在安裝...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>無法自動更新應用程式！</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>前往網站</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>錯誤 %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>已準備好更新至版本 %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>重新啟動應用程式以安裝更新。</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>重新啟動應用程式</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>正在更新</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>正在安裝軟體更新。這可能需要幾分鐘。</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>已是最新版本！</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 是目前可用的最新版本。</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>無法自動更新應用程式！</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>前往網站</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>操作已取消</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>更新資訊下載失敗</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>更新下載失敗</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>更新資訊解析錯誤</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>缺少更新連結</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>無法建立檔案或資料夾</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>解壓縮封存檔失敗</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>權限不足</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>執行安裝程式失敗</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>準備安裝失敗</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>%1 有新版本可用！</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 現已推出——您目前的版本為 %3。要立即下載嗎？</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>瞭解更多</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>需要 Linux %1 或更新版本。</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>下載更新</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>軟體更新</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>版本說明：</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>以後自動下載並安裝更新</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>略過此版本</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>稍後提醒我</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>安裝更新</translation>
    </message>
</context>
</TS>
