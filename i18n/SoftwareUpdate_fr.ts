<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour de logiciels</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Installer et relancer</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour de logiciels</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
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
        <translation>Veuillez la télécharger et l&apos;installer manuellement depuis notre site ou consulter &lt;a href=&apos;%1&apos;&gt;ce guide de dépannage&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Recherche de mise à jour...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Téléchargement de la mise à jour...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Extraction...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Prêt pour l&apos;installation</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installation...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Impossible de mettre à jour l&apos;application automatiquement&#xa0;!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Voir le site</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Erreur %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Prêt pour la mise à jour vers la version %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Redémarrez l&apos;application pour installer la mise à jour.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Redémarrer l&apos;application</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Mises à jour en cours</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Des mises à jour de logiciels sont en cours d&apos;installation. Cela peut prendre plusieurs minutes.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Vous êtes à jour&#xa0;!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 est actuellement la version la plus récente.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Impossible de mettre à jour l&apos;application automatiquement&#xa0;!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Voir le site</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>opération annulée</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>échec du téléchargement des informations de mise à jour</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>échec du téléchargement de la mise à jour</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>erreur de lecture des informations de mise à jour</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>le lien de mise à jour est manquant</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>impossible de créer des fichiers ou des dossiers</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>échec de l&apos;extraction de l&apos;archive</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>autorisations insuffisantes</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>échec du lancement du programme d&apos;installation</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>échec de la préparation de l&apos;installation</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Une nouvelle version de %1 est disponible&#xa0;!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 est maintenant disponible — vous avez la version %3. Voulez-vous la télécharger maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>En savoir plus</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Nécessite Linux %1 ou version ultérieure.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Télécharger la mise à jour</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour de logiciels</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Notes de version&#xa0;:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Télécharger et installer automatiquement les mises à jour à l&apos;avenir</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ignorer cette version</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Me le rappeler plus tard</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installer la mise à jour</translation>
    </message>
</context>
</TS>
