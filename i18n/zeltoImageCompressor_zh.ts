<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>语言将在应用程序重新启动后更改。</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>请退出并重新打开应用程序。</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>立即退出</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>输出文件夹</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>保存到</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>安装测试版</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>测试版可能不如正式版稳定，但可让您在新功能正式发布前抢先使用。请报告错误和其他问题，您的反馈有助于改进应用程序。</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>有损压缩比无损压缩更能减小文件大小，但可能会降低图片质量。</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>%1 质量</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>启用有损压缩</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>部分压缩尚未完成。</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>压缩图片</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>粘贴图片</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>控制面板</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>帮助中心</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>支持</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>打开日志文件夹</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>点击“压缩”或将图片文件拖放到此处，即可立即开始压缩。</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>没有与搜索匹配的项目</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>压缩</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>正在压缩</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>节省了 %n% 的空间</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>绘图中的 %n 张图片被省略了</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>pictures left out: why</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two reasons</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>outside the drawing&apos;s folder</source>
        <translation>在绘图的文件夹之外</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>不是文件</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>采用本程序不绘制的形式</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>结果不理想。请尝试其他压缩设置</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>无法访问输入文件</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>无法访问输出文件</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>不支持将图片转换为 PDF</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>不支持将 PDF 转换为图片</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>不支持的输入格式</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>无法访问输出文件夹。请检查偏好设置</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>无法压缩到所选大小</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>该格式不支持无损压缩</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>该格式不支持按文件大小压缩</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>图片太大，无法读取</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>无法启动图片读取程序</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>确定要永久移除此文件吗？</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>此操作无法撤销。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>支持的输入格式：%1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>支持的输出格式：%1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>显示对比</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>在 Finder 中显示</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>与原图对比</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>显示结果</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>显示原图</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>压缩图片</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>移除文件</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>确定要从列表中移除所有项目吗？</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>您也可以永久删除文件。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>删除文件</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>压缩图片</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Auto 优化</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>在工具栏的“优化”部分中选择“Auto”时，将应用这些设置。您可以选择下方的一个预设，也可以手动更改设置。</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>仅可使用有损压缩</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>节省了 %n% 的空间</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原图</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>拆分视图</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>滑块视图</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>并排视图</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放比例</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>退出全屏模式</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>全屏模式</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>没有可显示的内容：这不是文件</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>此图片太大，无法显示</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>无法读取此图片</translation>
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
        <translation>无损</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>与输入相同</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>压缩</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>排序</translation>
    </message>
</context>
<context>
    <name>ToolBarOptimizationSettings</name>
    <message>
        <source>Format</source>
        <comment>codec setting</comment>
        <translation>格式</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>优化</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>即将推出</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>抱歉，目前尚不支持 %1，我们将在未来添加。</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>轻度</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中度</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
</context>
</TS>
