<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Ohjelmistopäivitys</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peruuta</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Asenna ja käynnistä uudelleen</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Ohjelmistopäivitys</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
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
        <translation>Lataa ja asenna se käsin sivustoltamme tai katso &lt;a href=&apos;%1&apos;&gt;tämä vianmääritysopas&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Etsitään päivitystä...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Ladataan päivitystä...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Puretaan...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Valmis asennettavaksi</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Asennetaan...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Sovellusta ei voi päivittää automaattisesti!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Näytä sivusto</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Virhe %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Valmis päivittämään versioon %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Asenna päivitys käynnistämällä sovellus uudelleen.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Käynnistä sovellus uudelleen</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Päivitykset käynnissä</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Ohjelmistopäivityksiä asennetaan parhaillaan. Tämä voi kestää useita minuutteja.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Käytössäsi on uusin versio!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 on tällä hetkellä uusin saatavilla oleva versio.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Sovellusta ei voi päivittää automaattisesti!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Näytä sivusto</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>toiminto peruttiin</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>päivitystietojen lataus epäonnistui</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>päivityksen lataus epäonnistui</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>virhe päivitystietojen lukemisessa</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>päivityslinkki puuttuu</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>tiedostoja tai kansioita ei voi luoda</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>arkiston purkaminen epäonnistui</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>riittämättömät käyttöoikeudet</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>asennusohjelman käynnistys epäonnistui</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>asennuksen valmistelu epäonnistui</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Sovelluksesta %1 on saatavilla uusi versio!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 on nyt saatavilla – sinulla on %3. Haluatko ladata sen nyt?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Lisätietoja</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Edellyttää Linux-versiota %1 tai uudempaa.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Lataa päivitys</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Ohjelmistopäivitys</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Julkaisutiedot:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Lataa ja asenna päivitykset jatkossa automaattisesti</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ohita tämä versio</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Muistuta myöhemmin</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Asenna päivitys</translation>
    </message>
</context>
</TS>
