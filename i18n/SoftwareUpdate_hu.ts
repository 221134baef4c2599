<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Szoftverfrissítés</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Telepítés és újraindítás</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Szoftverfrissítés</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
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
        <translation>Töltse le és telepítse kézzel a webhelyünkről, vagy tekintse meg &lt;a href=&apos;%1&apos;&gt;ezt a hibaelhárítási útmutatót&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Frissítés keresése...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Frissítés letöltése...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Kibontás...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Telepítésre kész</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Telepítés...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Az alkalmazás nem frissíthető automatikusan!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Webhely megtekintése</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>%1. hiba</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Készen áll a(z) %1 verzióra való frissítésre</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>A frissítés telepítéséhez indítsa újra az alkalmazást.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Alkalmazás újraindítása</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Frissítés folyamatban</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Szoftverfrissítések telepítése folyamatban. Ez több percig is eltarthat.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Minden naprakész!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>A(z) %1 %2 jelenleg a legújabb elérhető verzió.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Az alkalmazás nem frissíthető automatikusan!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Webhely megtekintése</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>a művelet megszakítva</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>a frissítési információk letöltése sikertelen</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>a frissítés letöltése sikertelen</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>hiba a frissítési információk feldolgozásakor</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>hiányzik a frissítés hivatkozása</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>nem hozhatók létre fájlok vagy mappák</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>az archívum kibontása sikertelen</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>nincs elegendő jogosultság</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>a telepítő futtatása sikertelen</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>a telepítés előkészítése sikertelen</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Elérhető a(z) %1 új verziója!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>Elérhető a(z) %1 %2 – az Ön verziója: %3. Szeretné most letölteni?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>További információ</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Linux %1 vagy újabb szükséges.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Frissítés letöltése</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Szoftverfrissítés</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Kiadási megjegyzések:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>A jövőben a frissítések automatikus letöltése és telepítése</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Verzió kihagyása</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Emlékeztessen később</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Frissítés telepítése</translation>
    </message>
</context>
</TS>
