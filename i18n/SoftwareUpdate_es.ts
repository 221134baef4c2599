<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Actualización de software</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Instalar y reiniciar</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Actualización de software</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>Descárguela e instálela manualmente desde nuestro sitio web o consulte &lt;a href=&apos;%1&apos;&gt;esta guía de solución de problemas&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Buscando actualizaciones...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Descargando actualización...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Extrayendo...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Listo para instalar</translation>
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
        <translation>¡No se puede actualizar la aplicación automáticamente!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Ver sitio web</translation>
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
        <translation>Listo para actualizar a la versión %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Reinicie la aplicación para instalar la actualización.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Reiniciar la aplicación</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Actualizaciones en curso</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Se están instalando actualizaciones de software. Esto puede tardar varios minutos.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>¡Está al día!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 es actualmente la versión más reciente disponible.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>¡No se puede actualizar la aplicación automáticamente!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Ver sitio web</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>operación cancelada</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>no se pudo descargar la información de la actualización</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>no se pudo descargar la actualización</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>error al leer la información de la actualización</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>falta el enlace de la actualización</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>no se pueden crear archivos ni carpetas</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>no se pudo extraer el archivo comprimido</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>permisos insuficientes</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>no se pudo ejecutar el instalador</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>no se pudo preparar la instalación</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>¡Hay una nueva versión de %1 disponible!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 ya está disponible; usted tiene la %3. ¿Desea descargarla ahora?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Más información</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Requiere Linux %1 o posterior.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Descargar actualización</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Actualización de software</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Notas de la versión:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Descargar e instalar actualizaciones automáticamente en el futuro</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Omitir esta versión</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Recordármelo más tarde</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar actualización</translation>
    </message>
</context>
</TS>
