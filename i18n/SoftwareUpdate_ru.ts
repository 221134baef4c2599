<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Обновление программы</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Установить и перезапустить</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Обновление программы</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>Скачайте и установите приложение вручную с нашего сайта или ознакомьтесь с &lt;a href=&apos;%1&apos;&gt;этим руководством по устранению неполадок&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Поиск обновления...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Загрузка обновления...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Распаковка...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Готово к установке</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Установка...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Не удаётся автоматически обновить приложение!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Перейти на сайт</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Ошибка %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>Всё готово к обновлению до версии %1</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Перезапустите приложение, чтобы установить обновление.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Перезапустить приложение</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Выполняется обновление</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Идёт установка обновлений программы. Это может занять несколько минут.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>У вас последняя версия!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 — последняя доступная версия.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Не удаётся автоматически обновить приложение!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Перейти на сайт</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>операция отменена</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>не удалось загрузить сведения об обновлении</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>не удалось загрузить обновление</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>ошибка разбора сведений об обновлении</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>отсутствует ссылка на обновление</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>не удаётся создать файлы или папки</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>не удалось распаковать архив</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>недостаточно прав</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>не удалось запустить установщик</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>не удалось подготовить установку</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Доступна новая версия %1!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>Доступна версия %1 %2 — у вас %3. Загрузить её сейчас?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Требуется Linux %1 или новее.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Загрузить обновление</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Обновление программы</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Примечания к выпуску:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>В дальнейшем загружать и устанавливать обновления автоматически</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Пропустить эту версию</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Напомнить позже</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Установить обновление</translation>
    </message>
</context>
</TS>
