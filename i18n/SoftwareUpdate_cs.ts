<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Aktualizace softwaru</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Nainstalovat a znovu spustit</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Aktualizace softwaru</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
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
        <translation>Stáhněte a nainstalujte ji ručně z našeho webu nebo si přečtěte &lt;a href=&apos;%1&apos;&gt;tohoto průvodce řešením potíží&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Hledání aktualizace...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Stahování aktualizace...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 z %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Rozbalování...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Připraveno k instalaci</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Instalace...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Aplikaci nelze automaticky aktualizovat!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Zobrazit web</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Chyba %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Připraveno k aktualizaci na verzi %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Aktualizaci nainstalujete restartováním aplikace.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Restartovat aplikaci</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Probíhá aktualizace</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Probíhá instalace aktualizací softwaru. Může to trvat několik minut.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Máte nejnovější verzi!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 je v současnosti nejnovější dostupná verze.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Aplikaci nelze automaticky aktualizovat!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Zobrazit web</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>operace byla zrušena</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>stažení informací o aktualizaci se nezdařilo</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>stažení aktualizace se nezdařilo</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>chyba při čtení informací o aktualizaci</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>chybí odkaz na aktualizaci</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>nelze vytvořit soubory ani složky</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>rozbalení archivu se nezdařilo</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>nedostatečná oprávnění</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>spuštění instalátoru se nezdařilo</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>příprava instalace se nezdařila</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Je k dispozici nová verze aplikace %1!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 je nyní k dispozici – máte verzi %3. Chcete ji nyní stáhnout?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Další informace</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Vyžaduje Linux %1 nebo novější.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Stáhnout aktualizaci</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Aktualizace softwaru</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Poznámky k verzi:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>V budoucnu automaticky stahovat a instalovat aktualizace</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Přeskočit tuto verzi</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Připomenout později</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Nainstalovat aktualizaci</translation>
    </message>
</context>
</TS>
