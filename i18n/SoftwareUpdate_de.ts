<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Softwareupdate</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Installieren und neu starten</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Softwareupdate</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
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
        <translation>Bitte laden Sie sie manuell von unserer Website herunter und installieren Sie sie, oder lesen Sie &lt;a href=&apos;%1&apos;&gt;diese Anleitung zur Fehlerbehebung&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Suche nach Update...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Update wird geladen...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Wird entpackt...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Bereit zur Installation</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Wird installiert...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Die Anwendung kann nicht automatisch aktualisiert werden!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Website öffnen</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Fehler %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Bereit für das Update auf Version %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Starten Sie die Anwendung neu, um das Update zu installieren.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Anwendung neu starten</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Updates werden installiert</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Softwareupdates werden gerade installiert. Dies kann einige Minuten dauern.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Sie sind auf dem neuesten Stand!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 ist derzeit die neueste verfügbare Version.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Die Anwendung kann nicht automatisch aktualisiert werden!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Website öffnen</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>Herunterladen der Update-Informationen fehlgeschlagen</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>Herunterladen des Updates fehlgeschlagen</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>Fehler beim Lesen der Update-Informationen</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>Der Update-Link fehlt</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>Dateien oder Ordner können nicht erstellt werden</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>Entpacken des Archivs fehlgeschlagen</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>Unzureichende Berechtigungen</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>Starten des Installationsprogramms fehlgeschlagen</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>Vorbereiten der Installation fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Eine neue Version von %1 ist verfügbar!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 ist jetzt verfügbar – Sie haben %3. Möchten Sie das Update jetzt laden?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Mehr erfahren</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Erfordert Linux %1 oder höher.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Update laden</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Softwareupdate</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Versionshinweise:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Updates künftig automatisch laden und installieren</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Update installieren</translation>
    </message>
</context>
</TS>
