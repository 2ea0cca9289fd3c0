<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QAppStartWidget</name>
    <message>
        <source>QAppStartWidget</source>
        <translation>QAppStartWidget</translation>
    </message>
    <message>
        <source>欢迎使用Orvane</source>
        <translation>Welcome to Orvane</translation>
    </message>
    <message>
        <source>正在加载内容...</source>
        <translation>Loading...</translation>
    </message>
</context>
<context>
    <name>QHistory</name>
    <message>
        <source>The list of recently opened files was damaged. It was kept as %1 and a new, empty list was started.</source>
        <translation>The list of recently opened files was damaged. It was kept as %1 and a new, empty list was started.</translation>
    </message>
</context>
<context>
    <name>QHomeWidget</name>
    <message>
        <source>QHomeWidget</source>
        <translation>QHomeWidget</translation>
    </message>
    <message>
        <source>Halvern</source>
        <translation>Halvern</translation>
    </message>
    <message>
        <source>最近编辑</source>
        <translation>Recent drawings</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>打开更多文件</source>
        <translation>Open more files</translation>
    </message>
</context>
<context>
    <name>QItemFileWidget</name>
    <message>
        <source>QItemFileWidget</source>
        <translation>QItemFileWidget</translation>
    </message>
    <message>
        <source>测试.pdf</source>
        <translation>test.pdf</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>The file does not exist!</translation>
    </message>
</context>
<context>
    <name>QMainWidget</name>
    <message>
        <source>Halvern</source>
        <translation>Halvern</translation>
    </message>
    <message>
        <source>产品官网</source>
        <translation>Product website</translation>
    </message>
    <message>
        <source>帮助中心</source>
        <translation>Help center</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>About</translation>
    </message>
    <message>
        <source>初始化com组件异常，可能未注册！</source>
        <translation>The CAD engine control could not be created; it may not be registered!</translation>
    </message>
    <message>
        <source>初始化activeX控件异常！</source>
        <translation>The CAD engine control could not be initialised!</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>无法保存语言设置：%1</source>
        <translation>The language setting cannot be saved: %1</translation>
    </message>
    <message>
        <source>语言设置已保存，将在下次启动程序时生效。</source>
        <translation>The language setting is saved. It takes effect the next time the program starts.</translation>
    </message>
    <message>
        <source>The CAD engine did not answer.</source>
        <translation>The CAD engine did not answer.</translation>
    </message>
    <message>
        <source>The drawing could not be opened.</source>
        <translation>The drawing could not be opened.</translation>
    </message>
    <message>
        <source>Its name holds bytes that are not valid UTF-8.</source>
        <translation>Its name holds bytes that are not valid UTF-8.</translation>
    </message>
</context>
<context>
    <name>QMainWidgetClass</name>
    <message>
        <source>QMainWidget</source>
        <translation>QMainWidget</translation>
    </message>
    <message>
        <source>Quillfen</source>
        <translation>Quillfen</translation>
    </message>
    <message>
        <source>用户昵称</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>客服</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Halvern</source>
        <translation>Halvern</translation>
    </message>
    <message>
        <source>软件已启动，请勿重复运行！</source>
        <translation>The program is already running. Please do not start it twice!</translation>
    </message>
</context>
<context>
    <name>QUserHelp</name>
    <message>
        <source>当前已是最新版本 %1</source>
        <translation>You have the latest version %1</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>About</translation>
    </message>
    <message>
        <source>未登录</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>账号</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>客服</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>昵称：</source>
        <translation>Nickname:</translation>
    </message>
    <message>
        <source>%1
版本：%2
构建日期：%3</source>
        <translation>%1
Version: %2
Build date: %3</translation>
    </message>
    <message>
        <source>客服邮箱：support@vexmoor.example
工作时间：周一至周五 9:00-18:00</source>
        <translation>Support e-mail: support@vexmoor.example
Office hours: Monday to Friday, 9:00-18:00</translation>
    </message>
</context>
<context>
    <name>QVexmoor</name>
    <message>
        <source>转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>批处理</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>转换工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>页面到CAD</source>
        <translation>Page to CAD</translation>
    </message>
    <message>
        <source>PDF到DWG</source>
        <translation>PDF to DWG</translation>
    </message>
    <message>
        <source>批量转图片</source>
        <translation>Batch to image</translation>
    </message>
    <message>
        <source>批量转PDF</source>
        <translation>Batch to PDF</translation>
    </message>
    <message>
        <source>批量转DWG</source>
        <translation>Batch to DWG</translation>
    </message>
    <message>
        <source>批量转格式</source>
        <translation>Batch convert</translation>
    </message>
    <message>
        <source>批量打印</source>
        <translation>Batch print</translation>
    </message>
    <message>
        <source>CAD转换器</source>
        <translation>CAD Converter</translation>
    </message>
    <message>
        <source>推广</source>
        <translation>Promote</translation>
    </message>
    <message>
        <source>相关软件</source>
        <translation>Related</translation>
    </message>
    <message>
        <source>CAD看图软件</source>
        <translation>CAD Viewer</translation>
    </message>
</context>
<context>
    <name>UiLanguage</name>
    <message>
        <source>无法写入 %1。</source>
        <translation>%1 cannot be written.</translation>
    </message>
</context>
</TS>
