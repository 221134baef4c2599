<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Software-update</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Installeren en opnieuw starten</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Software-update</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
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
        <translation>Download en installeer de applicatie handmatig vanaf onze website of raadpleeg &lt;a href=&apos;%1&apos;&gt;deze handleiding voor probleemoplossing&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Zoeken naar update...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Update wordt gedownload...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 van %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Uitpakken...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Klaar om te installeren</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installeren...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Kan de applicatie niet automatisch bijwerken!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Website bekijken</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Fout %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Klaar om bij te werken naar versie %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Start de applicatie opnieuw om de update te installeren.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Applicatie opnieuw starten</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Updates worden geïnstalleerd</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Er worden software-updates geïnstalleerd. Dit kan enkele minuten duren.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>U bent up-to-date!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 is momenteel de nieuwste beschikbare versie.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Kan de applicatie niet automatisch bijwerken!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Website bekijken</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>bewerking geannuleerd</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>downloaden van update-informatie mislukt</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>downloaden van de update mislukt</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>fout bij het lezen van de update-informatie</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>de updatelink ontbreekt</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>kan geen bestanden of mappen aanmaken</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>uitpakken van het archief mislukt</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>onvoldoende rechten</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>starten van het installatieprogramma mislukt</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>voorbereiden van de installatie mislukt</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Er is een nieuwe versie van %1 beschikbaar!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 is nu beschikbaar – u hebt %3. Wilt u de update nu downloaden?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Meer informatie</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Vereist Linux %1 of hoger.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Update downloaden</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Software-update</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Release-opmerkingen:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Updates in de toekomst automatisch downloaden en installeren</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Deze versie overslaan</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Herinner me later</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Update installeren</translation>
    </message>
</context>
</TS>
