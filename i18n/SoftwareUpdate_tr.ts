<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>Yazılım Güncelleme</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>Yükle ve yeniden başlat</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>Yazılım Güncelleme</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>Lütfen uygulamayı sitemizden elle indirip yükleyin veya &lt;a href=&apos;%1&apos;&gt;bu sorun giderme kılavuzuna&lt;/a&gt; bakın.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>Güncelleme denetleniyor...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>Güncelleme indiriliyor...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Ayıklanıyor...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>Yüklemeye hazır</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Yükleniyor...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Uygulama otomatik olarak güncellenemiyor!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Siteyi görüntüle</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Hata %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>%1 sürümüne güncellemeye hazır</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>Güncellemeyi yüklemek için uygulamayı yeniden başlatın.</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>Uygulamayı yeniden başlat</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>Güncellemeler sürüyor</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>Yazılım güncellemeleri yükleniyor. Bu işlem birkaç dakika sürebilir.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>Güncelsiniz!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 şu anda mevcut en yeni sürümdür.</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>Uygulama otomatik olarak güncellenemiyor!</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>Siteyi görüntüle</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>işlem iptal edildi</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>güncelleme bilgileri indirilemedi</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>güncelleme indirilemedi</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>güncelleme bilgileri okunurken hata oluştu</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>güncelleme bağlantısı eksik</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>dosya veya klasör oluşturulamıyor</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>arşiv açılamadı</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>yetersiz izinler</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>yükleyici çalıştırılamadı</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>kurulum hazırlanamadı</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>%1 uygulamasının yeni bir sürümü mevcut!</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 artık kullanılabilir — sizdeki sürüm %3. Şimdi indirmek ister misiniz?</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Daha fazla bilgi</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Linux %1 veya üstü gerektirir.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Güncellemeyi indir</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>Yazılım Güncelleme</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>Sürüm notları:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>Gelecekte güncellemeleri otomatik olarak indir ve yükle</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Bu sürümü atla</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Daha sonra hatırlat</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Güncellemeyi yükle</translation>
    </message>
</context>
</TS>
