<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>Genel</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>Dil, uygulama yeniden başlatıldıktan sonra değişecek.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>Lütfen uygulamadan çıkıp yeniden açın.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Şimdi çık</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Çıktı klasörü</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Gözat</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>Kaydetme yeri</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>Beta sürümlerini yükle</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>Beta sürümleri resmi sürümlerden daha az kararlı olabilir, ancak yeni özellikleri ilk yayımlanmalarından önce kullanmanızı sağlar. Lütfen hataları ve diğer sorunları bildirin; geri bildiriminiz uygulamayı geliştirmemize yardımcı olur.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>Kayıplı sıkıştırma boyutu kayıpsız sıkıştırmadan daha fazla küçültebilir, ancak görüntü kalitesini düşürebilir.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>%1 kalitesi</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>Kayıplı sıkıştırmayı etkinleştir</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>Çıkmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>Bazı sıkıştırmalar henüz tamamlanmadı.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Çık</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Dosya</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>Görüntüleri sıkıştır</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>Görüntüleri yapıştır</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Tümünü kaldır</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Araçlar</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Güncellemeleri denetle</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Kontrol paneli</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Tercihler</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Yardım</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Yardım Merkezi</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Destek</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Günlük klasörünü aç</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Hakkında</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>&quot;Sıkıştır&quot; düğmesine tıklayın veya görüntü dosyalarını buraya bırakın; sıkıştırma hemen başlar.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>Aramanızla eşleşen öğe yok</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Sıkıştır</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>sıkıştırılıyor</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%%n alan kazanıldı</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>Çizimin %n resmi atlandı</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>pictures left out: why</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two reasons</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>outside the drawing&apos;s folder</source>
        <translation>çizimin klasörünün dışında</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>bir dosya değil</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>programın çizmediği bir biçimde</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>İdeal olmayan sonuç. Farklı sıkıştırma ayarlarını deneyin</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>Giriş dosyasına erişilemiyor</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>Çıktı dosyasına erişilemiyor</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>Görüntüden PDF&apos;ye dönüştürme desteklenmiyor</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>PDF&apos;den görüntüye dönüştürme desteklenmiyor</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>Desteklenmeyen giriş biçimi</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>Çıktı klasörüne erişilemiyor. Lütfen Tercihler&apos;i kontrol edin</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>Seçilen boyuta sıkıştırılamıyor</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>Biçim kayıpsız sıkıştırmayı desteklemiyor</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>Biçim dosya boyutuna göre sıkıştırmayı desteklemiyor</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>Resim okunamayacak kadar büyük</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>Resim okuyucu başlatılamıyor</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Bilinmeyen hata</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>Bu dosyayı kalıcı olarak kaldırmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>Bu işlem geri alınamaz.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Kaldır</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>Desteklenen giriş biçimleri: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>Desteklenen çıktı biçimleri: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>Karşılaştırmayı göster</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Finder&apos;da göster</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Klasörde göster</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Daha fazla</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>Orijinalle karşılaştır</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>Sonucu göster</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>Orijinali göster</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Görüntüyü sıkıştır</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Dosyayı kaldır</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Tümünü kaldır</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>Listedeki tüm öğeleri kaldırmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>Dosyaları kalıcı olarak da silebilirsiniz.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Kaldır</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Dosyaları sil</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Görüntüyü sıkıştır</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Tümünü kaldır</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Auto Optimizasyon</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>Bu ayarlar, araç çubuğunun Optimizasyon bölümünde &quot;Auto&quot; seçildiğinde uygulanır. Aşağıdaki hazır ayarlardan birini seçebilir veya ayarları elle değiştirebilirsiniz.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>Yalnızca kayıplı sıkıştırma kullanılabilir</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%%n alan kazanıldı</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Orijinal</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>Bölünmüş görünüm</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>Kaydırıcılı görünüm</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>Yan yana görünüm</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Ölçek</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Sığdır</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>Tam ekran modundan çık</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>Tam ekran modu</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>Gösterilecek bir şey yok: bu bir dosya değil</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>Bu resim gösterilemeyecek kadar büyük</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>Bu resim okunamıyor</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Kayıpsız</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dosya boyutu</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Girişle aynı</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>Tercihler</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Sıkıştır</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sırala</translation>
    </message>
</context>
<context>
    <name>ToolBarOptimizationSettings</name>
    <message>
        <source>Format</source>
        <comment>codec setting</comment>
        <translation>Biçim</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimizasyon</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>Boyut</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametreler</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Çok yakında</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Üzgünüz, %1 henüz desteklenmiyor ancak gelecekte eklenecek.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Hafif</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Orta</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Güçlü</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Elle</translation>
    </message>
</context>
</TS>
