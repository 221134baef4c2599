<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>安装并重新启动</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>请从我们的网站手动下载并安装，或参阅&lt;a href=&apos;%1&apos;&gt;此故障排除指南&lt;/a&gt;。</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>正在检查更新...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>正在下载更新...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>正在解压...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>准备安装</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>正在安装...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>无法自动更新应用程序！</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>访问网站</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>错误 %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>已准备好更新到版本 %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>重新启动应用程序以安装更新。</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>重新启动应用程序</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>正在更新</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>正在安装软件更新。这可能需要几分钟。</translation>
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
        <translation>%1 %2 是当前可用的最新版本。</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>无法自动更新应用程序！</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>访问网站</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>操作已取消</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>更新信息下载失败</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>更新下载失败</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>更新信息解析错误</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>缺少更新链接</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>无法创建文件或文件夹</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>解压缩归档失败</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>权限不足</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>运行安装程序失败</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>准备安装失败</translation>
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
        <translation>%1 %2 现已推出——您当前的版本为 %3。要立即下载吗？</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>了解更多</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>需要 Linux %1 或更高版本。</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>下载更新</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>发行说明：</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>以后自动下载并安装更新</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>跳过此版本</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>稍后提醒我</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>安装更新</translation>
    </message>
</context>
</TS>
