<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Software Update</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Install and Relaunch</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Software Update</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Checking for update...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Downloading update...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Extracting...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Ready to Install</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installing...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Can&apos;t automatically update application!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>View Site</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Error %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Ready to update to version %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Restart the application to install the update.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Restart the App</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Updates in progress</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Software updates are currently being installed. It may take several minutes.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>You&apos;re up-to-date!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 is currently the newest version available.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Can&apos;t automatically update application!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>View Site</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>operation canceled</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>update info download failed</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>update download failed</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>update info parsing error</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>update link is missing</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>cannot create files or folders</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>failed to extract archive</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>insufficient permissions</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>failed running installer</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>failed preparing shell command</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>A new version of %1 is available!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 is now available — you have %3. Would you like to download it now?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Learn More</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Requires Linux %1 or higher.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Download Update</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Software Update</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Release Notes:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Automatically download and install updates in the future</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Skip This Version</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Remind Me Later</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Install Update</translation>
    </message>
</context>
</TS>
