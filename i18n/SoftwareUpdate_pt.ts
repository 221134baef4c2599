<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Atualização de software</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Instalar e reiniciar</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Atualização de software</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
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
        <translation>Baixe e instale o aplicativo manualmente pelo nosso site ou consulte &lt;a href=&apos;%1&apos;&gt;este guia de solução de problemas&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Procurando atualização...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Baixando atualização...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Extraindo...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Pronto para instalar</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Instalando...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Não é possível atualizar o aplicativo automaticamente!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Ver site</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Erro %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Pronto para atualizar para a versão %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Reinicie o aplicativo para instalar a atualização.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Reiniciar o aplicativo</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Atualizações em andamento</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>As atualizações de software estão sendo instaladas. Isso pode levar alguns minutos.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Você está atualizado!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 é a versão mais recente disponível no momento.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Não é possível atualizar o aplicativo automaticamente!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Ver site</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>operação cancelada</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>falha ao baixar as informações da atualização</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>falha ao baixar a atualização</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>erro ao ler as informações da atualização</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>o link da atualização está ausente</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>não é possível criar arquivos ou pastas</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>falha ao extrair o arquivo compactado</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>permissões insuficientes</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>falha ao executar o instalador</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>falha ao preparar a instalação</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Uma nova versão do %1 está disponível!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 já está disponível — você tem a %3. Deseja baixá-la agora?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Saiba mais</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Requer Linux %1 ou superior.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Baixar atualização</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Atualização de software</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Notas da versão:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Baixar e instalar atualizações automaticamente no futuro</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ignorar esta versão</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar atualização</translation>
    </message>
</context>
</TS>
