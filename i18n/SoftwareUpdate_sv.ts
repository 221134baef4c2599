<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Programuppdatering</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Installera och starta om</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Programuppdatering</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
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
        <translation>Hämta och installera programmet manuellt från vår webbplats eller läs &lt;a href=&apos;%1&apos;&gt;den här felsökningsguiden&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Söker efter uppdatering...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Hämtar uppdatering...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 av %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Packar upp...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Redo att installera</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installerar...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Det går inte att uppdatera programmet automatiskt!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Visa webbplats</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Fel %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Redo att uppdatera till version %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Starta om programmet för att installera uppdateringen.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Starta om programmet</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Uppdateringar pågår</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Programuppdateringar installeras just nu. Det kan ta flera minuter.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Du är uppdaterad!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 är för närvarande den senaste tillgängliga versionen.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Det går inte att uppdatera programmet automatiskt!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Visa webbplats</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>åtgärden avbröts</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>det gick inte att hämta uppdateringsinformationen</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>det gick inte att hämta uppdateringen</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>fel vid tolkning av uppdateringsinformationen</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>länken till uppdateringen saknas</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>det går inte att skapa filer eller mappar</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>det gick inte att packa upp arkivet</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>otillräcklig behörighet</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>det gick inte att köra installationsprogrammet</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>det gick inte att förbereda installationen</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>En ny version av %1 finns tillgänglig!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 finns nu tillgänglig – du har %3. Vill du hämta den nu?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Läs mer</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Kräver Linux %1 eller senare.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Hämta uppdatering</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Programuppdatering</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Versionsinformation:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Hämta och installera uppdateringar automatiskt i framtiden</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Hoppa över den här versionen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Påminn mig senare</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installera uppdatering</translation>
    </message>
</context>
</TS>
