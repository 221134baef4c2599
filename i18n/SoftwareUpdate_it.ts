<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Aggiornamento software</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Installa e riavvia</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Aggiornamento software</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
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
        <translation>Scaricala e installala manualmente dal nostro sito oppure consulta &lt;a href=&apos;%1&apos;&gt;questa guida alla risoluzione dei problemi&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Ricerca di aggiornamenti...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Download dell&apos;aggiornamento...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 di %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Estrazione...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Pronto per l&apos;installazione</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installazione...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Impossibile aggiornare automaticamente l&apos;applicazione!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Visita il sito</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Errore %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Pronto per l&apos;aggiornamento alla versione %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Riavvia l&apos;applicazione per installare l&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Riavvia l&apos;applicazione</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Aggiornamenti in corso</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>È in corso l&apos;installazione degli aggiornamenti software. Potrebbero essere necessari alcuni minuti.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>È tutto aggiornato!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 è attualmente la versione più recente disponibile.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Impossibile aggiornare automaticamente l&apos;applicazione!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Visita il sito</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>operazione annullata</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>download delle informazioni sull&apos;aggiornamento non riuscito</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>download dell&apos;aggiornamento non riuscito</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>errore nella lettura delle informazioni sull&apos;aggiornamento</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>manca il collegamento all&apos;aggiornamento</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>impossibile creare file o cartelle</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>estrazione dell&apos;archivio non riuscita</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>autorizzazioni insufficienti</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>avvio del programma di installazione non riuscito</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>preparazione dell&apos;installazione non riuscita</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>È disponibile una nuova versione di %1!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 è ora disponibile: hai la versione %3. Vuoi scaricarla adesso?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Ulteriori informazioni</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Richiede Linux %1 o versioni successive.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Scarica aggiornamento</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Aggiornamento software</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Note di rilascio:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Scarica e installa automaticamente gli aggiornamenti in futuro</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Salta questa versione</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Ricordamelo più tardi</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installa aggiornamento</translation>
    </message>
</context>
</TS>
